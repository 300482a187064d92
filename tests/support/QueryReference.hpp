#pragma once
// An independent model of one whole query: from the command tail and the NO87
// value to every byte the program should write. The weekday comes from a closed
// formula for the four-year calendar, counted from 1 January 0, a Friday.

#include "ReferenceCalendar.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalendo::testing {

// The answer sentence for an accepted date, or nothing when Argument is not one.
inline std::optional<std::string> referenceSentence(std::string_view Argument) {
    if (Argument.size() != 10) {
        return std::nullopt;
    }
    // A field: blanks, tabs and line feeds, one sign, then digits; anything else ends it.
    const auto field = [](std::string_view Text) {
        const std::size_t Start = std::min(Text.find_first_not_of(" \t\n"), Text.size());
        Text.remove_prefix(Start);
        const bool Minus = !Text.empty() && Text.front() == '-';
        if (!Text.empty() && (Text.front() == '-' || Text.front() == '+')) {
            Text.remove_prefix(1);
        }
        int Value = 0;
        for (std::size_t At = 0; At < Text.size() && Text[At] >= '0' && Text[At] <= '9'; ++At) {
            Value = Value * 10 + (Text[At] - '0');
        }
        return Minus ? -Value : Value;
    };
    const auto separator = [](char Byte) {
        return std::string_view("/.'\",:;-").find(Byte) != std::string_view::npos;
    };
    const int Month = field(Argument.substr(0, 2));
    const int Day = field(Argument.substr(3, 2));
    const int Year = field(Argument.substr(6, 4));
    if (Month < 1 || Month > 12 || !separator(Argument[2]) || Day < 1 || Day > 31 ||
        !separator(Argument[5]) || Year < 0 || Year > 9999 || Day > daysIn(Month, Year)) {
        return std::nullopt;
    }
    int Days = 365 * Year + (Year + 3) / 4 + Day - 1;  // since 1 January 0
    for (int Before = 1; Before < Month; ++Before) {
        Days += daysIn(Before, Year);
    }
    constexpr int FridayIndex = 6;  // 1 January 0 was a Friday
    return std::string(" ") + CalendarMonths[static_cast<std::size_t>(Month - 1)] + " " +
           std::to_string(Day) + ", " + std::to_string(Year) + " is a " +
           CalendarWeekdays[static_cast<std::size_t>((Days + FridayIndex) % 7)] + ".";
}

// Every byte the program writes for CommandTail with NO87 set to Entry, given
// the two fixed screens as they are expected (tests/expected).
inline std::string referenceOutput(std::string_view CommandTail,
                                   const std::optional<std::string>& Entry,
                                   const std::string& HelpScreen, const std::string& ErrorBlock) {
    std::string Written;
    if (Entry) {
        const std::size_t Start = Entry->find_first_not_of(' ');
        if (Start != std::string::npos) {
            Written += Entry->substr(Start) + "\r\n";
        }
    }
    std::string Argument;
    const std::size_t Start = std::min(CommandTail.find_first_not_of(' '), CommandTail.size());
    for (const char Byte : CommandTail.substr(Start)) {
        if (Byte == '\r' || Byte == '\0') {
            break;
        }
        Argument += Byte >= 'a' && Byte <= 'z' ? static_cast<char>(Byte - 32) : Byte;
    }
    if (Argument.empty() || Argument == "/H") {
        return Written + HelpScreen;
    }
    const auto Sentence = referenceSentence(Argument);
    return Written + (Sentence ? " \r\n" + *Sentence + "\r\n" : ErrorBlock);
}

}  // namespace kalendo::testing
