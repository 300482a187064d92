// The answer sentence.

#include "ResultSentence.hpp"

#include "NumberToText.hpp"

namespace kalendo {
namespace {

// The name whose place, counted from First, equals Value; none when no place does.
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

void appendNumber(ProgramValues& Values, WorkingValue Number) {
    std::array<char, NumberTextCapacity> Text{};
    Values.ResultLine.append({Text.data(), numberToText(Number, Text)});
}

}  // namespace

void buildResultLine(ProgramValues& Values) {
    Values.ResultLine.append(nameFor(Values.Fields.Month, 1, MonthNames));
    appendNumber(Values, Values.Fields.Day);
    Values.ResultLine.append(",");
    appendNumber(Values, Values.Fields.Year);
    Values.ResultLine.append(" is a ");
    Values.ResultLine.append(nameFor(Values.WeekdayIndex, 0, WeekdayNames));
}

}  // namespace kalendo
