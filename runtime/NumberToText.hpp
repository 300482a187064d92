#pragma once
// Number to text: a working value as a sign position and at most seven
// significant digits, in fixed or exponent notation.

#include "NumericModel.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kalendo {

// The longest text: "-1.234568E+07".
constexpr std::size_t NumberTextCapacity = 13;

// Writes the text of the value whose single-precision bits are Bits into Buffer:
// a blank or "-", then the body. Returns its length, 2 to 13. Every pattern has
// a text; nothing is raised. The bits, not a value, cross the call: an x87 load
// of a signalling not-a-number would make it quiet.
std::size_t bitsToText(std::uint32_t Bits, std::span<char, NumberTextCapacity> Buffer);

// The text of Value, as bitsToText writes it.
inline std::size_t numberToText(WorkingValue Value, std::span<char, NumberTextCapacity> Buffer) {
    return bitsToText(std::bit_cast<std::uint32_t>(Value), Buffer);
}

}  // namespace kalendo
