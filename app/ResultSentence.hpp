#pragma once
// The answer sentence, such as " May 2, 1990 is a Wednesday."

#include "ProgramValues.hpp"

#include <array>
#include <string_view>

namespace kalendo {

// Each name brings its own leading blank.
constexpr std::array<std::string_view, 12> MonthNames{
    " January", " February", " March",     " April",   " May",      " June",
    " July",    " August",   " September", " October", " November", " December"};

// By weekday index; 0 is Saturday. Each name brings its own full stop.
constexpr std::array<std::string_view, 7> WeekdayNames{
    "Saturday.", "Sunday.", "Monday.", "Tuesday.", "Wednesday.", "Thursday.", "Friday."};

// Joins the month name, the day, ",", the year, " is a " and the weekday name
// into Values.ResultLine.
void buildResultLine(ProgramValues& Values);

}  // namespace kalendo
