#pragma once
// The values of one run: made at start, filled in by the stages of the main
// routine, alive until the end.

#include "BoundedText.hpp"
#include "NumericModel.hpp"

#include <string>

namespace kalendo {

// The pieces of a ten-byte date argument, cut by position.
struct DateFields {
    std::string MonthText;   // bytes 1-2
    std::string Sep1;        // byte 3
    std::string DayText;     // bytes 4-5
    std::string Sep2;        // byte 6
    std::string YearText;    // bytes 7-10
    WorkingValue Month = 0;  // [-9, 99]
    WorkingValue Day = 0;    // [-9, 99]
    WorkingValue Year = 0;   // [-999, 9999]
};

// Room for the longest answer, " September 30, 9999 is a Wednesday.", and more.
constexpr std::size_t ResultLineCapacity = 64;

struct ProgramValues {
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
