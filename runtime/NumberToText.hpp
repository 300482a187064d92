#pragma once
// Number to text: a working value as a sign position and at most seven
// significant digits, in fixed or exponent notation.

#include "NumericModel.hpp"

#include <cstddef>
#include <span>

namespace kalendo {

// The longest text: "-1.234568E+07".
constexpr std::size_t NumberTextCapacity = 13;

// Writes the text of Value into Buffer: a blank or "-", then the body.
// Returns its length, 2 to 13. Every value has a text; nothing is raised.
std::size_t numberToText(WorkingValue Value, std::span<char, NumberTextCapacity> Buffer);

}  // namespace kalendo
