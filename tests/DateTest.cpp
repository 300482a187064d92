// Dates through the real program: what is accepted, what is refused, and the
// answer for each accepted one.

#include "ChildProcess.hpp"

#include <gtest/gtest.h>

namespace kalendo::testing {
namespace {

// Runs the real program once for each row, with the row's text as its only argument, and compares
// everything it writes. A row either names the sentence expected for its date or leaves it empty,
// which stands for the error block loaded here. The rows cover the separators, the limits of
// month, day and year, fields that hold more than digits, and weekdays across leap days and the
// year 0.
const std::string ErrorBlock = expectedOutput("error-block.txt");

struct DateRow {
    std::string Name;
    // Passed on as one argument, blanks and control characters included. Their place matters: the
    // four blanks before 05/02/1990 are dropped, but one blank after it, or a tab before it, makes
    // the program refuse the date.
    std::string Argument;
    // Shows the numbers as they were read, not as typed: the year +990 appears as 990, 12.5 as 12,
    // and 1E03 as 1 because reading stops at the letter.
    std::string Sentence;  // empty: the error block
};

// GoogleTest finds this function through the row's namespace and prints the name in its messages
// instead of the raw contents of the row.
void PrintTo(const DateRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class Date : public ::testing::TestWithParam<DateRow> {};

TEST_P(Date, IsAnsweredOrRefused) {
    const DateRow& Row = GetParam();
    const RunResult Result = runProgram(kalendoPath(), {{Row.Argument}, {}});
    // An accepted date gives a line holding one blank, then the sentence. The sentence brings its
    // own leading blank, so a row that leaves it out fails.
    EXPECT_EQ(Result.Output, Row.Sentence.empty() ? ErrorBlock : " \r\n" + Row.Sentence + "\r\n");
    EXPECT_EQ(Result.Errors, "");
    // A refused date ends with status 0 too; only the output tells the two cases apart.
    EXPECT_EQ(Result.ExitStatus, 0);
}

// Supplies the last part of each test's name, so names have to be unique within a suite and may
// hold only letters, digits and underscores.
const auto Names = [](const auto& Info) { return Info.param.Name; };

// Shared by the rows that write the same date in different ways, which shows that the spelling
// leaves no trace in the answer.
const std::string May2 = " May 2, 1990 is a Wednesday.";

// Eight characters are accepted as separators, and the two in a date need not be the same. The
// argument of HighByte is split into two literals because a hexadecimal escape takes all hex
// digits that follow: written in one piece, the 02 of the day would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Separators, Date,
    ::testing::Values(
        DateRow{"Slash", "05/02/1990", May2}, DateRow{"Dash", "05-02-1990", May2},
        DateRow{"Point", "05.02.1990", May2}, DateRow{"Apostrophe", "05'02'1990", May2},
        DateRow{"Comma", "05,02,1990", May2}, DateRow{"Colon", "05:02:1990", May2},
        DateRow{"Semicolon", "05;02;1990", May2}, DateRow{"DoubleQuote", "05\"02\"1990", May2},
        DateRow{"Mixed", "05/02-1990", May2}, DateRow{"MixedOtherWay", "05\"02;1990", May2},
        DateRow{"FirstBlank", "05 02/1990", ""}, DateRow{"SecondBlank", "05/02 1990", ""},
        DateRow{"FirstLetter", "05A02/1990", ""}, DateRow{"SecondLetter", "05/02x1990", ""},
        DateRow{"FirstBackslash", "05\\02/1990", ""}, DateRow{"SecondBackslash", "05/02\\1990", ""},
        DateRow{"HighByte",
                "05\xff"
                "02/1990",
                ""},
        DateRow{"Tab", "05\t02/1990", ""}),
    Names);

// The typed length matters as well as the values: 05/2/1990 is one character short and 01/01/10000
// one too long, and both are refused. Every fourth year is a leap year, so February 29, 1900 is
// answered. The weekdays can be checked by hand: February 29 of the year 0 comes 31 + 28 = 59 days
// after January 1, a Friday, and 59 = 8 * 7 + 3, which leads to Monday.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Date,
    ::testing::Values(
        DateRow{"MonthZero", "00/02/1990", ""}, DateRow{"MonthThirteen", "13/02/1990", ""},
        DateRow{"DayZero", "05/00/1990", ""}, DateRow{"DayThirtyTwo", "05/32/1990", ""},
        DateRow{"FirstDate", "01/01/0000", " January 1, 0 is a Friday."},
        DateRow{"LastDate", "12/31/9999", " December 31, 9999 is a Tuesday."},
        DateRow{"FiveDigitYear", "01/01/10000", ""}, DateRow{"ShortDay", "05/2/1990", ""},
        DateRow{"ShortMonth", "5/02/1990", ""}, DateRow{"TrailingBlank", "05/02/1990 ", ""},
        DateRow{"LeapDay1880", "02/29/1880", " February 29, 1880 is a Saturday."},
        DateRow{"LeapDay1900", "02/29/1900", " February 29, 1900 is a Wednesday."},
        DateRow{"LeapDay0000", "02/29/0000", " February 29, 0 is a Monday."},
        DateRow{"NoLeapDay1990", "02/29/1990", ""}, DateRow{"February30", "02/30/2000", ""},
        DateRow{"April31", "04/31/1990", ""}, DateRow{"June31", "06/31/1990", ""},
        DateRow{"September31", "09/31/1990", ""}, DateRow{"November31", "11/31/1990", ""},
        DateRow{"March31", "03/31/1990", " March 31, 1990 is a Saturday."},
        DateRow{"December31", "12/31/1990", " December 31, 1990 is a Monday."}),
    Names);

// Fields are read by the numeric scan: blanks, tabs and line feeds before the
// digits are skipped, one sign is read, and whatever follows the digits is ignored.
INSTANTIATE_TEST_SUITE_P(
    FieldsWithMoreThanDigits, Date,
    ::testing::Values(DateRow{"PointAfterMonth", "1./05/1990", " January 5, 1990 is a Friday."},
                      DateRow{"BlankBeforeDay", "01/ 5/1990", " January 5, 1990 is a Friday."},
                      DateRow{"BlankAfterDay", "01/5 /1990", " January 5, 1990 is a Friday."},
                      DateRow{"FractionalYear", "01/05/12.5", " January 5, 12 is a Wednesday."},
                      DateRow{"ExponentYear", "01/05/1E03", " January 5, 1 is a Thursday."},
                      DateRow{"PlusSigns", "+1/+5/+990", " January 5, 990 is a Monday."},
                      DateRow{"PlusThenBlank", "01/05/+ 99", " January 5, 0 is a Tuesday."},
                      DateRow{"MinusZeroYear", "01/05/-000", " January 5, 0 is a Tuesday."},
                      DateRow{"NegativeMonth", "-1/05/1990", ""},
                      DateRow{"NegativeYear", "01/05/-999", ""},
                      DateRow{"LettersForMonth", "AB/05/1990", ""},
                      DateRow{"LowerCaseLetters", "ab/05/1990", ""},
                      DateRow{"TabInsideMonth", "\t5/05/1990", " May 5, 1990 is a Saturday."},
                      DateRow{"LineFeedInsideDay", "05/\n2/1990", May2},
                      DateRow{"TabBeforeDate", "\t05/02/1990", ""},
                      DateRow{"CutAtCarriageReturn", "05/02/1990\rjunk", May2},
                      DateRow{"BlanksBeforeDate", "    05/02/1990", May2}),
    Names);

// The examples of the day count, with the year 0 running on without a break.
INSTANTIATE_TEST_SUITE_P(
    Weekdays, Date,
    ::testing::Values(DateRow{"Christmas1990", "12/25/1990", " December 25, 1990 is a Tuesday."},
                      DateRow{"NewYear1990", "01/01/1990", " January 1, 1990 is a Monday."},
                      DateRow{"March1880", "03/01/1880", " March 1, 1880 is a Sunday."},
                      DateRow{"NewYear1880", "01/01/1880", " January 1, 1880 is a Wednesday."},
                      DateRow{"LeapDay3340", "02/29/3340", " February 29, 3340 is a Thursday."},
                      DateRow{"NewYear0001", "01/01/0001", " January 1, 1 is a Sunday."},
                      DateRow{"March0000", "03/01/0000", " March 1, 0 is a Tuesday."},
                      DateRow{"January2Year0", "01/02/0000", " January 2, 0 is a Saturday."},
                      DateRow{"LastDayOfYear0", "12/31/0000", " December 31, 0 is a Saturday."},
                      DateRow{"September30", "09/30/1990", " September 30, 1990 is a Sunday."},
                      DateRow{"Gregorian2000", "02/29/2000", " February 29, 2000 is a Tuesday."},
                      DateRow{"Today", "12/22/2026", " December 22, 2026 is a Tuesday."}),
    Names);

}  // namespace
}  // namespace kalendo::testing
