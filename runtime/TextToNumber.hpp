#pragma once
// Field text to number: an optionally signed decimal whole number at the start
// of a text.

#include <cstdint>
#include <string_view>

namespace kalendo {

// Reads skip bytes, one optional sign and decimal digits from the start of
// Text; a magnitude above Limit (or Limit + 1 under a minus sign) or past 32
// bits raises OverflowError. Returns the signed whole number, exact.
double scanWholeNumber(std::string_view Text, std::uint32_t Limit);

// The whole number at the start of Text, in [-2147483648, 2147483647]; 0 when
// there is none. Raises OverflowError beyond that range.
double textToNumber(std::string_view Text);

}  // namespace kalendo
