#pragma once
// Date argument validation: is the argument a date the program accepts?

#include "NumericModel.hpp"
#include "ProgramValues.hpp"

#include <array>
#include <string_view>

namespace kalendo {

// mm?dd?yyyy
constexpr std::size_t DateLength = 10;

// The separators accepted between the fields, in the order they are tried.
constexpr std::array<std::string_view, 8> SeparatorSet{"/", ".", "'", "\"", ",", ":", ";", "-"};

struct MonthRow {
    WorkingValue Month;
    WorkingValue CommonLastDay;
    WorkingValue LeapLastDay;
    WorkingValue Offset;  // days of the year before the first of the month
};

constexpr std::array<MonthRow, 12> MonthTable{{
    {1, 31, 31, 0},
    {2, 28, 29, 31},
    {3, 31, 31, 59},
    {4, 30, 30, 90},
    {5, 31, 31, 120},
    {6, 30, 30, 151},
    {7, 31, 31, 181},
    {8, 31, 31, 212},
    {9, 30, 30, 243},
    {10, 31, 31, 273},
    {11, 30, 30, 304},
    {12, 31, 31, 334},
}};

// Every fourth year is a leap year, with no exception for centuries.
constexpr std::int32_t LeapCycle = 4;

// Cuts Values.ArgumentText into Values.Fields and checks it; a failed check only
// clears Values.ValidFlag. An accepted date also gets LeapFlag and MonthOffset.
void validateDate(ProgramValues& Values);

}  // namespace kalendo
