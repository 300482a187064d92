#pragma once
// The values of one run: made at start, filled in by the stages of the main
// routine, alive until the end.

#include "BoundedText.hpp"
#include "NumericModel.hpp"

#include <string>
#include <string_view>

namespace kalendo {

// The pieces of a ten-byte date argument, cut by position: views into the
// argument, which lives as long as they do.
struct DateFields {
    std::string_view MonthText;  // bytes 1-2
    std::string_view Sep1;       // byte 3
    std::string_view DayText;    // bytes 4-5
    std::string_view Sep2;       // byte 6
    std::string_view YearText;   // bytes 7-10
    WorkingValue Month = 0;      // [-9, 99]
    WorkingValue Day = 0;        // [-9, 99]
    WorkingValue Year = 0;       // [-999, 9999]
};

// Room for the longest answer, " September 30, 9999 is a Wednesday.", and more.
constexpr std::size_t ResultLineCapacity = 64;

// One set a run, never copied: the fields view its argument.
struct ProgramValues {
    ProgramValues() = default;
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
