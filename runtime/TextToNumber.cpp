// Field text to number.

#include "TextToNumber.hpp"

#include "RunTimeError.hpp"

#include <cstdint>

namespace kalendo {
namespace {

constexpr std::uint32_t LargestPositive = 0x7FFF'FFFF;
constexpr std::uint32_t LargestMagnitude = 0xFFFF'FFFF;
constexpr std::uint32_t Radix = 10;

// Blank, tab and line feed; a carriage return is not skipped.
constexpr bool isSkipped(char Byte) {
    return Byte == ' ' || Byte == '\t' || Byte == '\n';
}

constexpr bool isDigit(char Byte) {
    return Byte >= '0' && Byte <= '9';
}

// Reads skip bytes, one optional sign and decimal digits from the start of
// Text; a magnitude above Limit (or Limit + 1 under a minus sign) or past 32
// bits raises OverflowError. Returns the signed whole number, exact.
Intermediate scanWholeNumber(std::string_view Text, std::uint32_t Limit) {
    std::size_t At = 0;
    while (At < Text.size() && isSkipped(Text[At])) {
        ++At;
    }
    bool Negative = false;
    if (At < Text.size() && (Text[At] == '+' || Text[At] == '-')) {
        Negative = Text[At++] == '-';
    }
    std::uint32_t Magnitude = 0;
    for (; At < Text.size() && isDigit(Text[At]); ++At) {
        const auto Digit = static_cast<std::uint32_t>(Text[At] - '0');
        if (Magnitude > (LargestMagnitude - Digit) / Radix) {
            raiseRunTimeError(OverflowError);  // stops here: no later byte is read
        }
        Magnitude = Magnitude * Radix + Digit;
    }
    if (Magnitude > std::uint64_t{Limit} + (Negative ? 1U : 0U)) {
        raiseRunTimeError(OverflowError);
    }
    // Negated as an integer, so that -0 reads as 0.
    const std::int64_t Signed = Negative ? -std::int64_t{Magnitude} : std::int64_t{Magnitude};
    return static_cast<Intermediate>(Signed);
}

}  // namespace

Intermediate textToNumber(std::string_view Text) {
    return scanWholeNumber(Text, LargestPositive);
}

}  // namespace kalendo
