// The run-time error report and the end sequence after it, through the real
// services in a process of their own.

#include "runtime/RunTimeError.hpp"

#include "base/RunTimeErrorReport.hpp"
#include "platform/Platform.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <tuple>

extern "C" {
// Set by the system's linker at the first byte of the executable's image.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern const char __executable_start[];
}

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// Checks the run-time error report first as text and then as the end of a real process. The text
// tests call formatRunTimeErrorReport with a fixed location, so they can compare exactly. The
// process tests run the probe program, which raises the code given as its first argument after
// writing the others as lines; there the location is real, so the output is matched by pattern.
struct ReportRow {
    std::string Name;
    RunTimeErrorCode Code;
    std::string Line;  // between the CR LF before and after
};

class ReportText : public ::testing::TestWithParam<ReportRow> {};

TEST_P(ReportText, IsExactlyTheLineBetweenLineEnds) {
    std::array<char, ErrorReportCapacity> Buffer{};
    EXPECT_EQ(formatRunTimeErrorReport(GetParam().Code, {0x12AB, 0xCD09}, Buffer),
              "\r\n" + GetParam().Line + "\r\n");
}

// The joining " in " is left to the rows. Codes 0x9400 to 0x97FF go without it, so their text runs
// together as "Internal errormodule KALENDO".
const std::string AtLocation = "module KALENDO  at address 12AB:CD09";

// The rows sit on both sides of each change of form: 1 and 2, 80 and 81, 0x8FFF and 0x9000, 0x93FF
// and 0x9400, 0x97FF and 0x9800. Code 8 is unprintable although it lies between 2 and 80.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReportText,
    ::testing::Values(ReportRow{"Overflow", 6, "Error 06 occurred in " + AtLocation},
                      ReportRow{"DivisionByZero", 11, "Error 11 occurred in " + AtLocation},
                      ReportRow{"HighestPrintable", 80, "Error 80 occurred in " + AtLocation},
                      ReportRow{"LowestPrintable", 2, "Error 02 occurred in " + AtLocation},
                      ReportRow{"DiskFull", 61, "Error 61 occurred in " + AtLocation},
                      ReportRow{"Zero", 0, "Unprintable error in " + AtLocation},
                      ReportRow{"One", 1, "Unprintable error in " + AtLocation},
                      ReportRow{"Eight", 8, "Unprintable error in " + AtLocation},
                      ReportRow{"AboveEighty", 81, "Unprintable error in " + AtLocation},
                      ReportRow{"Highest", 255, "Unprintable error in " + AtLocation},
                      ReportRow{"AboveNumbered", 0x8FFF, "Unprintable error in " + AtLocation},
                      ReportRow{"FirstInternal", 0x9000, "Internal error in " + AtLocation},
                      ReportRow{"LastInternalWithJoin", 0x93FF, "Internal error in " + AtLocation},
                      ReportRow{"FirstInternalWithoutJoin", 0x9400, "Internal error" + AtLocation},
                      ReportRow{"LastInternalWithoutJoin", 0x97FF, "Internal error" + AtLocation},
                      ReportRow{"FirstInternalWithoutLocation", 0x9800, "Internal error"},
                      ReportRow{"LastInternal", 0xFFFF, "Internal error"}),
    RowName);

// Every numbered error against the list of those whose report shows the
// number, written out here as the report's own rules give it.
TEST(ReportText, OfEveryNumberedErrorShowsTheNumberOnlyWhenPrintable) {
    const std::set<int> Printable{2,  3,  4,  5,  6,  7,  9,  10, 11, 13, 14, 16, 19, 20, 24,
                                  25, 27, 40, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 61, 62,
                                  63, 64, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 80};
    std::array<char, ErrorReportCapacity> Buffer{};
    for (int Code = 0; Code <= 255; ++Code) {
        char Text[24];
        std::snprintf(Text, sizeof Text, "Error %02d occurred", Code);
        const std::string Line = Printable.contains(Code) ? Text : "Unprintable error";
        EXPECT_EQ(
            formatRunTimeErrorReport(static_cast<RunTimeErrorCode>(Code), {0x12AB, 0xCD09}, Buffer),
            "\r\n" + Line + " in " + AtLocation + "\r\n")
            << "error " << Code;
    }
}

TEST(ReportText, ShowsEveryHexDigitOfTheLocation) {
    std::array<char, ErrorReportCapacity> Buffer{};
    // The location starts at offset 50: 2 for the CR LF, 21 for "Error 06 occurred in " and 27 for
    // "module KALENDO  at address ". The two calls share one buffer, so each text is compared
    // before the next call.
    EXPECT_EQ(formatRunTimeErrorReport(6, {0x0123, 0x4567}, Buffer).substr(50), "0123:4567\r\n");
    EXPECT_EQ(formatRunTimeErrorReport(6, {0x89AB, 0xCDEF}, Buffer).substr(50), "89AB:CDEF\r\n");
}

// With standard output to a file: CR LF, the line, CR LF, nothing more, status 255.
TEST(Report, EndsTheProcessWithStatus255) {
    const RunResult Result = runProgram(probePath(), {{"6"}, {}});
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportPattern("Error 06 occurred"))))
        << Result.Output;
    EXPECT_EQ(Result.Errors, "");
    EXPECT_EQ(Result.ExitStatus, 255);
}

TEST(Report, FollowsTheLinesAlreadyWritten) {
    // Lines written before the error must come out complete and ahead of the report.
    const RunResult Result = runProgram(probePath(), {{"6", "first", "second"}, {}});
    EXPECT_TRUE(std::regex_match(
        Result.Output, std::regex("first\r\nsecond\r\n" + reportPattern("Error 06 occurred"))))
        << Result.Output;
}

// The location is an offset into the program's own image, so it does not move
// with where the system loads it, and it lies inside the image.
TEST(Report, LocationIsAnOffsetIntoTheImage) {
    const auto location = [] {
        // The output is kept in a named string because the match holds iterators into it.
        const std::string Output = runProgram(probePath(), {{"6"}, {}}).Output;
        std::smatch Match;
        EXPECT_TRUE(std::regex_search(Output, Match, std::regex("([0-9A-F]{4}):([0-9A-F]{4})")));
        // The two halves are joined into one hexadecimal number, so 0001:2A30 reads as 0x00012A30.
        return std::stoul(Match[1].str() + Match[2].str(), nullptr, 16);
    };
    const unsigned long First = location();
    // A second run may be loaded elsewhere, so an absolute address could differ here.
    EXPECT_EQ(location(), First);
    EXPECT_GT(First, 0UL);
    EXPECT_LT(First, 0x1000000UL);
}

// The offset into the image, as the report shows it: its high half the
// segment, its low half the offset.
TEST(Report, LocationSplitsTheOffsetIntoTheImageAtSixteenBits) {
    for (const auto& [Offset, Segment, Low] :
         {std::tuple{0x12345U, 0x0001U, 0x2345U}, std::tuple{0xABCDEU, 0x000AU, 0xBCDEU},
          std::tuple{0x0FFFFU, 0x0000U, 0xFFFFU}}) {
        const ErrorLocation Location = platform::codeLocation(&__executable_start[Offset]);
        EXPECT_EQ(Location.Segment, Segment) << std::hex << Offset;
        EXPECT_EQ(Location.Offset, Low) << std::hex << Offset;
    }
}

}  // namespace
}  // namespace kalendo::testing
