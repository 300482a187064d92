#pragma once
// Day count and weekday of an accepted date.

#include "ProgramValues.hpp"

#include <cstdint>

namespace kalendo {

// Quotient rounded toward minus infinity; Divisor is not zero.
std::int32_t floorQuotient(std::int32_t Dividend, std::int32_t Divisor);

// Remainder with the sign of the divisor, so that a weekday index is never negative.
std::int32_t floorRemainder(std::int32_t Dividend, std::int32_t Divisor);

// Counts the days of Values.Fields and reduces them to Values.WeekdayIndex.
void countDays(ProgramValues& Values);

}  // namespace kalendo
