// Date argument validation. The checks run in a fixed order; each one runs only
// while ValidFlag holds, and can only clear it.

#include "DateValidation.hpp"

#include "Calendar.hpp"
#include "runtime/TextToNumber.hpp"

#include <algorithm>

namespace kalendo {
namespace {

constexpr WorkingValue FirstMonth = 1;
constexpr WorkingValue LastMonth = 12;
constexpr WorkingValue FirstDay = 1;
constexpr WorkingValue LongestMonth = 31;
// The help screen says 0001, but the year 0 has always been accepted: its days
// run on into the year 1 without a break, the day count floored below zero.
constexpr WorkingValue FirstYear = 0;
constexpr WorkingValue LastYear = 9999;

bool isInside(WorkingValue Value, WorkingValue Lowest, WorkingValue Highest) {
    return compareValues(Value, Lowest) != Comparison::Less &&
           compareValues(Value, Highest) != Comparison::Greater;
}

bool isSeparator(std::string_view Text) {
    return Text.size() == 1 &&
           std::find(SeparatorSet.begin(), SeparatorSet.end(), Text.front()) != SeparatorSet.end();
}

WorkingValue readField(std::string_view Text) {
    return roundToSingle(textToNumber(Text));
}

// Cuts a ten-byte argument by position and reads its three numbers, all of
// them before any is checked, as the program always has: a field that could
// not be read would fail here, whatever a later check would say.
DateFields readFields(std::string_view Argument) {
    DateFields Fields;
    Fields.MonthText = Argument.substr(0, 2);
    Fields.Month = readField(Fields.MonthText);
    Fields.FirstSeparator = Argument.substr(2, 1);
    Fields.DayText = Argument.substr(3, 2);
    Fields.Day = readField(Fields.DayText);
    Fields.SecondSeparator = Argument.substr(5, 1);
    Fields.YearText = Argument.substr(6, 4);
    Fields.Year = readField(Fields.YearText);
    return Fields;
}

// The range and separator checks in their fixed order; the first that fails
// ends the chain.
bool passesFieldChecks(const DateFields& Fields) {
    return isInside(Fields.Month, FirstMonth, LastMonth) && isSeparator(Fields.FirstSeparator) &&
           isInside(Fields.Day, FirstDay, LongestMonth) && isSeparator(Fields.SecondSeparator) &&
           isInside(Fields.Year, FirstYear, LastYear);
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
    // A text of any other length is not taken apart.
    failUnless(Values, Values.ArgumentText.size() == DateLength);
    if (stillValid(Values)) {
        Values.Fields = readFields(Values.ArgumentText);
        failUnless(Values, passesFieldChecks(Values.Fields));
    }
    if (stillValid(Values)) {
        const DateFields& Fields = Values.Fields;
        if (int32Remainder(toInt32Rounded(Fields.Year), LeapCycle) == 0) {
            Values.LeapFlag = TrueValue;
        }
        // The month is a whole number from 1 to 12 here.
        const MonthRow& Row =
            MonthTable[static_cast<std::size_t>(toInt32Rounded(Fields.Month) - 1)];
        const WorkingValue LastDay = isTrue(Values.LeapFlag) ? Row.LeapLastDay : Row.CommonLastDay;
        failUnless(Values, compareValues(Fields.Day, LastDay) != Comparison::Greater);
        if (stillValid(Values)) {
            Values.MonthOffset = Row.Offset;
        }
    }
}

}  // namespace kalendo
