#pragma once
// Date argument validation: is the argument a date the program accepts?

#include "ProgramValues.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace kalendo {

// mm?dd?yyyy
constexpr std::size_t DateLength = 10;

// The separators accepted between the fields, in the order they are tried,
// each one byte.
constexpr std::string_view SeparatorSet = "/.'\",:;-";

// Cuts Values.ArgumentText into Values.Fields and checks it; a failed check only
// clears Values.ValidFlag. An accepted date also gets LeapFlag and MonthOffset.
void validateDate(ProgramValues& Values);

}  // namespace kalendo
