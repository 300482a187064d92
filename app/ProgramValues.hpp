#pragma once
// The values of one run: made at start, filled in by the stages of the main
// routine, alive until the end.

#include "runtime/BoundedText.hpp"
#include "runtime/NumericModel.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace kalendo {

// The pieces of a ten-byte date argument, cut by position: views into the
// argument, which lives as long as they do.
struct DateFields {
    std::string_view MonthText;        // bytes [0, 2)
    std::string_view FirstSeparator;   // byte 2
    std::string_view DayText;          // bytes [3, 5)
    std::string_view SecondSeparator;  // byte 5
    std::string_view YearText;         // bytes [6, 10)
    WorkingValue Month = 0;            // [-9, 99]
    WorkingValue Day = 0;              // [-9, 99]
    WorkingValue Year = 0;             // [-999, 9999]
};

// Room for the longest answer: the longest names, " September" and
// "Wednesday.", with a two-digit day and a four-digit year, 35 bytes.
constexpr std::size_t ResultLineCapacity = 35;

// One set a run, never copied: the fields view its argument.
struct ProgramValues {
    ProgramValues() = default;
    explicit ProgramValues(std::string Argument) : ArgumentText(std::move(Argument)) {}
    ProgramValues(const ProgramValues&) = delete;
    ProgramValues& operator=(const ProgramValues&) = delete;

    std::string ArgumentText;            // the normalised command tail
    WorkingValue ValidFlag = TrueValue;  // cleared by the first check that fails
    WorkingValue LeapFlag = FalseValue;
    DateFields Fields;
    WorkingValue MonthOffset = 0;   // days of the year before the month: [0, 334]
    WorkingValue DayCount = 0;      // [-365, 3652134]
    WorkingValue WeekdayIndex = 0;  // [0, 6]: 0 is Saturday
    BoundedText<ResultLineCapacity> ResultLine;
};

}  // namespace kalendo
