#pragma once
// Day count and weekday of an accepted date.

#include "ProgramValues.hpp"

namespace kalendo {

// Counts the days of Values.Fields and reduces them to Values.WeekdayIndex.
void countDays(ProgramValues& Values);

}  // namespace kalendo
