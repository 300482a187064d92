#pragma once
// Field text to number: an optionally signed decimal whole number at the start
// of a text.

#include <cstdint>
#include <string_view>

namespace kalendo {

// The whole number at the start of Text, in [-2147483648, 2147483647]; 0 when
// there is none. Raises OverflowError beyond that range.
double textToNumber(std::string_view Text);

}  // namespace kalendo
