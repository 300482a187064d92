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
              ResultLineCapacity);

// The name whose place, counted from First, equals Value: an accepted month
// has one, and so has every weekday index, the day count being floored.
template <std::size_t Count>
std::string_view nameFor(WorkingValue Value, int First,
                         const std::array<std::string_view, Count>& Names) {
    std::size_t Index = 0;
    while (Index + 1 < Count &&
           compareValues(Value, static_cast<WorkingValue>(First + static_cast<int>(Index))) !=
               Comparison::Equal) {
        ++Index;
    }
    return Names[Index];
}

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
