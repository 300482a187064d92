// Day count and weekday: days from the calendar's origin (OriginYear) under the
// four-year leap rule, reduced modulo 7. Every value is a whole number below
// 2^24, so exact.

#include "DayCount.hpp"

#include "Calendar.hpp"

namespace kalendo {
namespace {

constexpr WorkingValue DaysPerYear = 365;
constexpr WorkingValue LeapDayMonth = 2;  // February holds the leap day
constexpr std::int32_t DaysPerWeek = 7;

}  // namespace

void countDays(ProgramValues& Values) {
    const DateFields& Fields = Values.Fields;
    const WorkingValue YearsBefore =
        roundToSingle(subtractValues(Fields.Year, OriginYear));                 // [-1, 9998]
    Values.DayCount = roundToSingle(multiplyValues(YearsBefore, DaysPerYear));  // [-365, 3649270]
    // Leap days of the years before, floored: for the year 0 that is -1, not 0,
    // so that its days run on into the year 1 without a break and every date,
    // the year 0's too, has a weekday index from 0 to 6 (README: Departures).
    Values.DayCount = roundToSingle(
        addValues(Values.DayCount, floorQuotient(toInt32Rounded(YearsBefore), LeapCycle)));
    const WorkingValue AfterLeapDay =
        truthOf(compareValues(Fields.Month, LeapDayMonth) == Comparison::Greater);
    if (isTrue(truthAnd(AfterLeapDay, Values.LeapFlag))) {
        Values.DayCount = roundToSingle(addValues(Values.DayCount, 1));
    }
    Values.DayCount = roundToSingle(addValues(Values.DayCount, Values.MonthOffset));
    Values.DayCount = roundToSingle(addValues(Values.DayCount, Fields.Day));  // [-365, 3652134]
    Values.WeekdayIndex =
        roundToSingle(floorRemainder(toInt32Rounded(Values.DayCount), DaysPerWeek));  // [0, 6]
}

}  // namespace kalendo
