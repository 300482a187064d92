// Date argument validation. The checks run in a fixed order; each one runs only
// while ValidFlag holds, and can only clear it.

#include "DateValidation.hpp"

#include "TextToNumber.hpp"

#include <algorithm>

namespace kalendo {
namespace {

constexpr WorkingValue FirstMonth = 1;
constexpr WorkingValue LastMonth = 12;
constexpr WorkingValue FirstDay = 1;
constexpr WorkingValue LongestMonth = 31;
constexpr WorkingValue FirstYear = 0;
constexpr WorkingValue LastYear = 9999;

bool isOutside(WorkingValue Value, WorkingValue Lowest, WorkingValue Highest) {
    return compareValues(Value, Lowest) == Comparison::Less ||
           compareValues(Value, Highest) == Comparison::Greater;
}

bool isSeparator(std::string_view Text) {
    return std::find(SeparatorSet.begin(), SeparatorSet.end(), Text) != SeparatorSet.end();
}

WorkingValue readField(std::string_view Text) {
    return roundToSingle(textToNumber(Text));
}

bool stillValid(const ProgramValues& Values) {
    return isTrue(Values.ValidFlag);
}

// A check can only clear the flag, never set it again.
void failUnless(ProgramValues& Values, bool Passed) {
    if (!Passed) {
        Values.ValidFlag = FalseValue;
    }
}

}  // namespace

void validateDate(ProgramValues& Values) {
    const std::string_view Argument = Values.ArgumentText;
    DateFields& Fields = Values.Fields;
    // Step: length. A text of any other length is not taken apart.
    failUnless(Values, Argument.size() == DateLength);

    // Step: fields. All three numbers are read before any of them is tested.
    if (stillValid(Values)) {
        Fields.MonthText = Argument.substr(0, 2);
        Fields.Month = readField(Fields.MonthText);
        Fields.Sep1 = Argument.substr(2, 1);
        Fields.DayText = Argument.substr(3, 2);
        Fields.Day = readField(Fields.DayText);
        Fields.Sep2 = Argument.substr(5, 1);
        Fields.YearText = Argument.substr(6, 4);
        Fields.Year = readField(Fields.YearText);
    }

    // Step: ranges and separators, in their fixed order.
    if (stillValid(Values)) {
        failUnless(Values, !isOutside(Fields.Month, FirstMonth, LastMonth));
    }
    if (stillValid(Values)) {
        failUnless(Values, isSeparator(Fields.Sep1));
    }
    if (stillValid(Values)) {
        failUnless(Values, !isOutside(Fields.Day, FirstDay, LongestMonth));
    }
    if (stillValid(Values)) {
        failUnless(Values, isSeparator(Fields.Sep2));
    }
    if (stillValid(Values)) {
        failUnless(Values, !isOutside(Fields.Year, FirstYear, LastYear));
    }

    // Step: leap year.
    if (stillValid(Values) && int32Remainder(toInt32Rounded(Fields.Year), LeapCycle) == 0) {
        Values.LeapFlag = TrueValue;
    }

    // Step: month length. The month is a whole number from 1 to 12 here, so a row matches.
    if (stillValid(Values)) {
        for (const MonthRow& Row : MonthTable) {
            if (compareValues(Fields.Month, Row.Month) != Comparison::Equal) {
                continue;
            }
            const WorkingValue LastDay =
                isTrue(Values.LeapFlag) ? Row.LeapLastDay : Row.CommonLastDay;
            failUnless(Values, compareValues(Fields.Day, LastDay) != Comparison::Greater);
            if (stillValid(Values)) {
                Values.MonthOffset = Row.Offset;
            }
        }
    }
}

}  // namespace kalendo
