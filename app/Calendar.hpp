#pragma once
// The calendar the program counts in: the months with their lengths and
// offsets, and the leap rule. Validation and the day count both read it.

#include "runtime/NumericModel.hpp"

#include <array>
#include <cstdint>

namespace kalendo {

// One month, found by its number: row 0 is January.
struct MonthRow {
    WorkingValue CommonLastDay;
    WorkingValue LeapLastDay;
    WorkingValue Offset;  // days of the year before the first of the month
};

constexpr std::array<MonthRow, 12> MonthTable{{
    {31, 31, 0},
    {28, 29, 31},
    {31, 31, 59},
    {30, 30, 90},
    {31, 31, 120},
    {30, 30, 151},
    {31, 31, 181},
    {31, 31, 212},
    {30, 30, 243},
    {31, 31, 273},
    {30, 30, 304},
    {31, 31, 334},
}};

// Each offset is the days of the common-year months before it.
constexpr bool offsetsAreRunningSums() {
    WorkingValue Days = 0;
    for (const MonthRow& Row : MonthTable) {
        if (Row.Offset != Days) {
            return false;
        }
        Days += Row.CommonLastDay;
    }
    return Days == 365;
}
static_assert(offsetsAreRunningSums(), "each offset is the days of the months before it");

// Every fourth year is a leap year, with no exception for centuries.
constexpr std::int32_t LeapCycle = 4;

// The day count's origin: day 1 is 1 January of this year, a Sunday, so that
// a count reduced modulo 7 is a weekday index with 0 for Saturday.
constexpr WorkingValue OriginYear = 1;

}  // namespace kalendo
