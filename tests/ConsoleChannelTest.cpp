// The console channel: device names, the opening checks in their order, and
// the bytes of a line.

#include "runtime/ConsoleChannel.hpp"

#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"

#include <gtest/gtest.h>
#include <regex>

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// The open call takes its mode as a 16-bit number, so the enumerators are cast once here for the
// rows to share.
constexpr auto Output = static_cast<std::int16_t>(OpenMode::Output);
constexpr auto Input = static_cast<std::int16_t>(OpenMode::Input);

// Name is both the text matched and, through nameOfText, the source of the row's test name.
struct NameRow {
    std::string Name;
    DeviceCode Device;
};

class DeviceName : public ::testing::TestWithParam<NameRow> {};

// The match runs in this process, since no row expects it to raise an error.
TEST_P(DeviceName, SelectsItsDevice) {
    EXPECT_EQ(matchDeviceName(GetParam().Name), GetParam().Device);
}

// A device is chosen by its leading letters and colon, in either case, and what follows the colon
// is ignored. Without the exact colon, or with a device outside the set such as "com3:", the name
// falls through to DiskFile rather than failing.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceName,
    ::testing::Values(NameRow{"cons:", DeviceCode::Console}, NameRow{"CONS:", DeviceCode::Console},
                      NameRow{"cOnS:whatever follows", DeviceCode::Console},
                      NameRow{"kybd:", DeviceCode::Keyboard}, NameRow{"scrn:", DeviceCode::Screen},
                      NameRow{"com1:", DeviceCode::Serial1}, NameRow{"com2:", DeviceCode::Serial2},
                      NameRow{"lpt1:", DeviceCode::Printer1},
                      NameRow{"lpt2:", DeviceCode::Printer2},
                      NameRow{"lpt3:", DeviceCode::Printer3}, NameRow{"pipe:", DeviceCode::Pipe},
                      NameRow{"cons", DeviceCode::DiskFile}, NameRow{"cons;", DeviceCode::DiskFile},
                      NameRow{"con:", DeviceCode::DiskFile}, NameRow{"com3:", DeviceCode::DiskFile},
                      NameRow{"cons.txt", DeviceCode::DiskFile}),
    [](const auto& Info) { return nameOfText(Info.param.Name); });

// One scenario: Calls runs in a child process, so a run-time error that ends it, or a channel left
// open, cannot reach the next row.
struct OpeningRow {
    std::string Name;
    std::function<void()> Calls;
    std::string Report;  // empty: no error
};

class Opening : public ::testing::TestWithParam<OpeningRow> {};

TEST_P(Opening, RaisesTheFirstFailedCheck) {
    const RunResult Result = runInChild(GetParam().Calls);
    // A raised error ends the child with 255, so no output and status 0 together show that all of
    // the calls returned.
    if (GetParam().Report.empty()) {
        EXPECT_EQ(Result.Output, "");
        EXPECT_EQ(Result.ExitStatus, 0);
    } else {
        // regex_match has to cover the whole output, so bytes outside the report's pattern fail
        // the row too.
        EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportPattern(GetParam().Report))))
            << Result.Output;
        EXPECT_EQ(Result.ExitStatus, 255);
    }
}

// Everything but Number is valid here, which leaves the number's range, its being in use and a
// full table as the checks a row can trip.
void openConsole(std::int16_t Number) {
    ConsoleChannel::open("cons:", Number, DefaultRecordLength, Output);
}

// The rows with several faults fix the order of the checks: name and number (52), number in use
// (55), record length (05), then mode (54).
INSTANTIATE_TEST_SUITE_P(
    Checks, Opening,
    ::testing::Values(
        OpeningRow{"Console", [] { openConsole(1); }, ""},
        OpeningRow{"Highest", [] { openConsole(255); }, ""},
        OpeningRow{"PositiveRecordLength", [] { ConsoleChannel::open("cons:", 1, 128, Output); },
                   ""},
        OpeningRow{"AboveHighest", [] { openConsole(256); }, "Error 52 occurred"},
        OpeningRow{"Negative", [] { openConsole(-1); }, "Error 52 occurred"},
        OpeningRow{"Zero", [] { openConsole(0); }, "Error 52 occurred"},
        OpeningRow{"EmptyName", [] { ConsoleChannel::open("", 1, DefaultRecordLength, Output); },
                   "Error 52 occurred"},
        OpeningRow{"AlreadyOpen",
                   [] {
                       // Each call is valid alone; the second fails because number 1 is still in
                       // use.
                       openConsole(1);
                       openConsole(1);
                   },
                   "Error 55 occurred"},
        OpeningRow{"ReopenedAfterClose",
                   [] {
                       // Close must free the number, or the second open would raise 55 as in
                       // AlreadyOpen.
                       openConsole(1);
                       ConsoleChannel::close({1});
                       openConsole(1);
                   },
                   ""},
        OpeningRow{"CloseAllThenReopen",
                   [] {
                       // An empty list closes every open channel, which reopening both numbers
                       // proves.
                       openConsole(1);
                       openConsole(2);
                       ConsoleChannel::close({});
                       openConsole(1);
                       openConsole(2);
                   },
                   ""},
        OpeningRow{"ZeroRecordLength", [] { ConsoleChannel::open("cons:", 1, 0, Output); },
                   "Error 05 occurred"},
        OpeningRow{"NegativeRecordLength", [] { ConsoleChannel::open("cons:", 1, -2, Output); },
                   "Error 05 occurred"},
        OpeningRow{"InputMode",
                   [] { ConsoleChannel::open("cons:", 1, DefaultRecordLength, Input); },
                   "Error 54 occurred"},
        OpeningRow{"OtherDevice",
                   [] { ConsoleChannel::open("lpt1:", 1, DefaultRecordLength, Output); },
                   "Error 68 occurred"},
        OpeningRow{"DiskFile",
                   [] { ConsoleChannel::open("dates.txt", 1, DefaultRecordLength, Output); },
                   "Error 68 occurred"},
        // Where several checks fail, the first decides.
        OpeningRow{"EmptyNameBeforeZero", [] { ConsoleChannel::open("", 0, 0, Input); },
                   "Error 52 occurred"},
        OpeningRow{"OpenBeforeRecordLength",
                   [] {
                       // The second call has three faults: number 3 in use, length 0 and input
                       // mode. Error 55 shows that the first of them decides.
                       openConsole(3);
                       ConsoleChannel::open("cons:", 3, 0, Input);
                   },
                   "Error 55 occurred"},
        OpeningRow{"RecordLengthBeforeMode", [] { ConsoleChannel::open("cons:", 3, 0, Input); },
                   "Error 05 occurred"},
        OpeningRow{"TableFull",
                   [] {
                       // The numbers differ, so none is in use already, and the open after the
                       // table's last entry raises 07. With a table of 3, numbers 1 to 3 would
                       // open and 4 would fail. This holds only while the table's size plus one is
                       // at most 255; a higher number would raise 52 first.
                       for (std::int16_t Number = 1;
                            Number <= static_cast<std::int16_t>(ChannelTableSize) + 1; ++Number) {
                           openConsole(Number);
                       }
                   },
                   "Error 07 occurred"},
        OpeningRow{"WriteNotOpen", [] { ConsoleChannel::writeLine(1, "x"); }, "Error 52 occurred"},
        OpeningRow{"WriteClosed",
                   [] {
                       // A closed number is treated like one never opened: both raise 52 on a
                       // write.
                       openConsole(1);
                       ConsoleChannel::close({1});
                       ConsoleChannel::writeLine(1, "x");
                   },
                   "Error 52 occurred"},
        OpeningRow{"WriteZero", [] { ConsoleChannel::writeLine(0, "x"); }, "Error 52 occurred"},
        OpeningRow{"WriteAboveHighest",
                   [] {
                       // 257 is 1 modulo 256, so a number cut to its low byte would reach the open
                       // channel 1 and write "x" instead of raising 52.
                       openConsole(1);
                       ConsoleChannel::writeLine(257, "x");
                   },
                   "Error 52 occurred"},
        OpeningRow{"CloseNotOpen",
                   [] {
                       // Close passes over numbers that are not open, even 0 and -3, which open
                       // would refuse.
                       ConsoleChannel::close({7, 0, -3});
                   },
                   ""}),
    RowName);

TEST(Line, IsTheTextThenCarriageReturnLineFeed) {
    // 300 characters exceed what a one-byte length can hold; such a count would wrap to 44.
    const std::string Long(300, 'x');
    const RunResult Result = runInChild([&Long] {
        openConsole(1);
        ConsoleChannel::writeLine(1, "");
        ConsoleChannel::writeLine(1, " ");
        ConsoleChannel::writeLine(1, Long);
        ConsoleChannel::close({1});
    });
    // An empty text still gives its CR LF, a blank is kept, and the long line is neither cut nor
    // wrapped: 2 + 3 + 302 = 307 bytes, with none added by opening or closing.
    EXPECT_EQ(Result.Output, "\r\n \r\n" + Long + "\r\n");
    EXPECT_EQ(Result.ExitStatus, 0);
}

}  // namespace
}  // namespace kalendo::testing
