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

namespace kalendo::testing {
namespace {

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

TEST(Calendar, EveryImpossibleDayIsRefused) {
    for (const int Year : {1990, 1992, 1900, 0, 9999}) {
        for (int Month = 0; Month <= 99; ++Month) {
            for (int Day = 0; Day <= 99; ++Day) {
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
