// The answer sentence.

#include "ResultSentence.hpp"

#include "runtime/NumberToText.hpp"

#include <algorithm>

namespace kalendo {
namespace {

constexpr std::string_view Comma = ",";
constexpr std::string_view IsA = " is a ";
constexpr std::size_t LongestDayText = 3;   // " 31": an accepted day is 1 to 31
constexpr std::size_t LongestYearText = 5;  // " 9999": an accepted year is 0 to 9999

template <std::size_t Count>
constexpr std::size_t longest(const std::array<std::string_view, Count>& Names) {
    std::size_t Length = 0;
    for (const std::string_view Name : Names) {
        Length = std::max(Length, Name.size());
    }
    return Length;
}
static_assert(longest(MonthNames) + LongestDayText + Comma.size() + LongestYearText + IsA.size() +
                      longest(WeekdayNames) ==
                  ResultLineCapacity,
              "the longest answer fills the result line");

// The name whose place, counted from First, equals Value, each compared in
// turn; no name when none does. An accepted month has one, and so has every
// weekday index, the day count being floored (every date's sentence is
// checked against a reference calendar by the tests).
template <std::size_t Count>
std::string_view nameFor(WorkingValue Value, int First,
                         const std::array<std::string_view, Count>& Names) {
    for (std::size_t Index = 0; Index < Count; ++Index) {
        if (compareValues(Value, static_cast<WorkingValue>(First + static_cast<int>(Index))) ==
            Comparison::Equal) {
            return Names[Index];
        }
    }
    return {};
}
static_assert(WeekdayNames[1] == "Sunday.",
              "day 1 of the count, 1 January of the year 1, is a Sunday");

void appendNumber(BoundedText<ResultLineCapacity>& Line, WorkingValue Number) {
    std::array<char, NumberTextCapacity> Text{};
    Line.append({Text.data(), numberToText(Number, Text)});
}

}  // namespace

void buildResultLine(ProgramValues& Values) {
    auto& Line = Values.ResultLine;
    Line.append(nameFor(Values.Fields.Month, 1, MonthNames));
    appendNumber(Line, Values.Fields.Day);
    Line.append(Comma);
    appendNumber(Line, Values.Fields.Year);
    Line.append(IsA);
    Line.append(nameFor(Values.WeekdayIndex, 0, WeekdayNames));
}

}  // namespace kalendo
