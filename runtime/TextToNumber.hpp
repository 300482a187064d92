#pragma once
// Field text to number: an optionally signed decimal whole number at the start
// of a text.

#include "NumericModel.hpp"

#include <string_view>

namespace kalendo {

// The whole number at the start of Text, in [-2147483648, 2147483647], exact
// as an intermediate of the numeric model; 0 when there is none. Raises
// OverflowError beyond that range.
Intermediate textToNumber(std::string_view Text);

}  // namespace kalendo
