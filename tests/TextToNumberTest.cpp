// Field text to number: every row of the field widths, and the long texts at
// the limits of the magnitude.

#include "runtime/TextToNumber.hpp"

#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <regex>

namespace kalendo::testing {
namespace {

// One field text and the number expected from its start. Text may be empty or hold a NUL byte, so
// its length counts, not a terminator.
struct ScanRow {
    std::string Text;
    // Compared exactly: the expected values are whole and within 32 bits, which a double holds
    // without rounding. A 0 also stands for text with no number at its start, such as "AB".
    double Result;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScanRow.
void PrintTo(const ScanRow& Row, std::ostream* Out) {
    *Out << '"' << Row.Text << '"';
}

class Scan : public ::testing::TestWithParam<ScanRow> {};

// The text is read from a buffer of exactly its size, so that under the
// address sanitizer a read of one byte past the field is caught.
TEST_P(Scan, ReadsTheWholeNumberAtTheStart) {
    const std::string& Text = GetParam().Text;
    // No terminator is copied, so the size passed on is the only mark of the end; for the empty
    // row the buffer has no readable byte at all.
    const auto Exact = std::make_unique<char[]>(Text.size());
    std::copy(Text.begin(), Text.end(), Exact.get());
    const double Result = textToNumber({Exact.get(), Text.size()});
    EXPECT_EQ(Result, GetParam().Result);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs a check of its own.
    if (Result == 0) {
        EXPECT_FALSE(std::signbit(Result)) << "a zero read under a minus sign is 0, not -0";
    }
}

// Spaces, tabs and line feeds before the number are skipped, but a carriage return ends the scan:
// "\n5" gives 5, "\r5" gives 0. A sign counts only directly before a digit. The last literal is
// split because "\02" would be read as one octal escape.
INSTANTIATE_TEST_SUITE_P(
    FieldWidths, Scan,
    ::testing::Values(ScanRow{"05", 5}, ScanRow{"0000", 0}, ScanRow{"0009", 9},
                      ScanRow{"9999", 9999}, ScanRow{" 5", 5}, ScanRow{"5 ", 5},
                      ScanRow{"19 9", 19}, ScanRow{"\t5", 5}, ScanRow{"\n5", 5}, ScanRow{"\r5", 0},
                      ScanRow{"\v5", 0}, ScanRow{"\f5", 0}, ScanRow{"+1", 1}, ScanRow{"-1", -1},
                      ScanRow{"-9", -9}, ScanRow{"-999", -999}, ScanRow{"-0", 0},
                      ScanRow{"-000", 0}, ScanRow{"- 5", 0}, ScanRow{"- ", 0}, ScanRow{"+ 99", 0},
                      ScanRow{"+-5", 0}, ScanRow{"--5", 0}, ScanRow{"1.", 1}, ScanRow{".5", 0},
                      ScanRow{"12.5", 12}, ScanRow{"1E", 1}, ScanRow{"1E03", 1}, ScanRow{"2D03", 2},
                      ScanRow{"9E99", 9}, ScanRow{"1D99", 1}, ScanRow{"&H7F", 0},
                      ScanRow{"&O17", 0}, ScanRow{"5%", 5}, ScanRow{"7#", 7}, ScanRow{"3!", 3},
                      ScanRow{"4&", 4}, ScanRow{"1,00", 1}, ScanRow{"AB", 0}, ScanRow{"", 0},
                      ScanRow{"  ", 0}, ScanRow{"    ", 0}, ScanRow{"-", 0},
                      ScanRow{" \t\n \t-7", -7}, ScanRow{" \r-7", 0},
                      ScanRow{std::string("1\0"
                                          "2",
                                          3),
                              1}),
    [](const auto& Info) { return nameOfText(Info.param.Text); });

// The limit is on the value, not on the count of digits: leading zeros are free.
INSTANTIATE_TEST_SUITE_P(
    Limits, Scan,
    ::testing::Values(ScanRow{"2147483647", 2147483647.0}, ScanRow{"-2147483648", -2147483648.0},
                      ScanRow{"+2147483647", 2147483647.0}, ScanRow{"000000000012", 12},
                      ScanRow{"00000000000000000000000000000000002147483647x", 2147483647.0}),
    [](const auto& Info) { return nameOfText(Info.param.Text); });

class ScanOverflow : public ::testing::TestWithParam<std::string> {};

TEST_P(ScanOverflow, IsRunTimeError6) {
    const std::string Text = GetParam();
    // The error ends its process, so the call runs in a child and the test run survives it.
    const RunResult Result = runInChild([&Text] { textToNumber(Text); });
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportPattern("Error 06 occurred"))))
        << Result.Output;
    EXPECT_EQ(Result.ExitStatus, 255);
}

// One past each signed limit, then values that 32-bit wrapping would disguise: 4294967296 would
// come out as 0, 4294967295 as -1.
INSTANTIATE_TEST_SUITE_P(Limits, ScanOverflow,
                         ::testing::Values("2147483648", "-2147483649", "4294967295", "-4294967295",
                                           "4294967296", "99999999999X", " +2147483648"),
                         [](const auto& Info) { return nameOfText(Info.param); });

}  // namespace
}  // namespace kalendo::testing
