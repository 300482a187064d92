#pragma once
// The tests' own calendar, kept apart from the program's: the month and
// weekday names and the month lengths of the four-year leap rule.

#include <array>
#include <cstddef>

namespace kalendo::testing {

constexpr std::array<const char*, 12> CalendarMonths{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// From Saturday, the weekday of index 0.
constexpr std::array<const char*, 7> CalendarWeekdays{"Saturday",  "Sunday",   "Monday", "Tuesday",
                                                      "Wednesday", "Thursday", "Friday"};

// Days in Month (1 to 12) of Year: every fourth year is a leap year.
constexpr int daysIn(int Month, int Year) {
    constexpr std::array<int, 12> Lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && Year % 4 == 0 ? 29 : Lengths[static_cast<std::size_t>(Month - 1)];
}

}  // namespace kalendo::testing
