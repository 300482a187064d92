// The whole calendar in process: every date from 01/01/0000 to 12/31/9999 is
// accepted and answered, each weekday follows the one before, and across the
// span where the four-year rule and the Gregorian calendar agree, the weekday
// is the Gregorian one. Every impossible day is refused.

#include "app/DateValidation.hpp"
#include "app/DayCount.hpp"
#include "app/MainRoutine.hpp"
#include "app/ResultSentence.hpp"
#include "tests/support/ReferenceCalendar.hpp"
#include "tests/support/TextTail.hpp"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace kalendo::testing {
namespace {

// Takes dates as typed text through normalizing, validation, the day count and the result line,
// and compares the outcome with a reference calendar that has a leap year every four years. A
// ProgramValues object carries one date through these steps, so validation has to come before the
// day count, and the count before the sentence. One test walks all dates in order and hands each
// weekday on to the next date; the other tries months and days from 0 to 99 in five chosen years.
std::string argumentFor(int Month, int Day, int Year) {
    char Text[40];
    std::snprintf(Text, sizeof Text, "%02d/%02d/%04d", Month, Day, Year);
    return Text;
}

void validate(ProgramValues& Values, const std::string& Argument) {
    Values.ArgumentText = normalizeArgument(TextTail(Argument).tail());
    validateDate(Values);
}

// The weekdays run on from 1 January 0, a Friday, one a day without a break;
// the Gregorian calendar checks that run where the two agree. A failure shows
// the sentence expected beside the one written.
TEST(Calendar, EveryDateIsAnsweredAndTheWeekdaysRunOn) {
    namespace chrono = std::chrono;
    const chrono::sys_days GregorianFirst = chrono::year{1900} / 3 / 1;
    const chrono::sys_days GregorianLast = chrono::year{2100} / 2 / 28;
    std::size_t Weekday = 6;  // this program counts Saturday as 0
    long Failures = 0;
    long Dates = 0;
    for (int Year = 0; Year <= 9999; ++Year) {
        for (int Month = 1; Month <= 12; ++Month) {
            for (int Day = 1; Day <= daysIn(Month, Year); ++Day, ++Dates) {
                const std::string Argument = argumentFor(Month, Day, Year);
                const std::string Expected =
                    std::string(" ") + CalendarMonths[static_cast<std::size_t>(Month - 1)] + " " +
                    std::to_string(Day) + ", " + std::to_string(Year) + " is a " +
                    CalendarWeekdays[Weekday] + ".";
                const chrono::year_month_day Date = chrono::year{Year} / Month / Day;
                if (Date.ok() && chrono::sys_days(Date) >= GregorianFirst &&
                    chrono::sys_days(Date) <= GregorianLast) {
                    // chrono counts Sunday as 0.
                    ASSERT_EQ((chrono::weekday(chrono::sys_days(Date)).c_encoding() + 1) % 7,
                              Weekday)
                        << Argument << ": the run of weekdays left the Gregorian calendar";
                }
                Weekday = (Weekday + 1) % 7;
                ProgramValues Values;
                validate(Values, Argument);
                if (!isTrue(Values.ValidFlag)) {
                    ADD_FAILURE() << Argument << " refused; expected \"" << Expected << "\"";
                    continue;
                }
                countDays(Values);
                buildResultLine(Values);
                if (Values.ResultLine.view() != Expected && ++Failures <= 10) {
                    ADD_FAILURE() << Argument << ": wrote    \"" << Values.ResultLine.view()
                                  << "\"\n            expected \"" << Expected << "\"";
                }
            }
        }
    }
    EXPECT_EQ(Failures, 0);
    EXPECT_EQ(Dates, 10000 * 365 + 2500);  // 0, 4, …, 9996 are leap years
}

// The DOS program counted the leap days before a year truncated, 0 for the
// year 0 where the floored count is -1, and took the remainder with the sign
// of its dividend: a day count one greater throughout the year 0. Only the 54
// days whose count was a multiple of 7, or 0 and above, got a weekday (its
// 1 January 0 a Saturday, its 31 December 0 a Sunday, as its 1 January 1);
// KALENDO moves all 366 days back by one and names each.
TEST(Calendar, TheYear0AsTheDosProgramCountedIt) {
    int Named = 0;
    std::vector<int> DosWeekdays;
    for (int Month = 1; Month <= 12; ++Month) {
        for (int Day = 1; Day <= daysIn(Month, 0); ++Day) {
            ProgramValues Values;
            validate(Values, argumentFor(Month, Day, 0));
            ASSERT_TRUE(isTrue(Values.ValidFlag));
            countDays(Values);
            const int DosIndex = int32Remainder(toInt32Rounded(Values.DayCount) + 1, 7);  // [-6, 6]
            const int Index = static_cast<int>(Values.WeekdayIndex);
            EXPECT_TRUE(Index >= 0 && Index <= 6) << argumentFor(Month, Day, 0);
            if (DosIndex >= 0) {
                ++Named;
                EXPECT_EQ(Index, (DosIndex + 6) % 7)
                    << argumentFor(Month, Day, 0) << " moves back one";
            }
            DosWeekdays.push_back(DosIndex);
        }
    }
    EXPECT_EQ(DosWeekdays.size(), 366U);
    EXPECT_EQ(Named, 54);
    EXPECT_EQ(DosWeekdays.front(), 0) << "its 1 January 0, a Saturday";
    EXPECT_EQ(DosWeekdays.back(), 1) << "its 31 December 0, a Sunday";
    ProgramValues FirstOfYear1;
    validate(FirstOfYear1, "01/01/0001");
    countDays(FirstOfYear1);
    EXPECT_EQ(static_cast<int>(FirstOfYear1.WeekdayIndex), 1) << "1 January 1, a Sunday to both";
}

TEST(Calendar, EveryImpossibleDayIsRefused) {
    for (const int Year : {1990, 1992, 1900, 0, 9999}) {
        for (int Month = 0; Month <= 99; ++Month) {
            for (int Day = 0; Day <= 99; ++Day) {
                // The month is checked first, so daysIn is asked only about months 1 to 12.
                const bool Possible =
                    Month >= 1 && Month <= 12 && Day >= 1 && Day <= daysIn(Month, Year);
                ProgramValues Values;
                validate(Values, argumentFor(Month, Day, Year));
                EXPECT_EQ(isTrue(Values.ValidFlag), Possible) << argumentFor(Month, Day, Year);
                if (Possible) {
                    EXPECT_EQ(isTrue(Values.LeapFlag), Year % 4 == 0);
                }
            }
        }
    }
}

}  // namespace
}  // namespace kalendo::testing
