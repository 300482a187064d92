#pragma once
// Ends every line written, on every system: CR LF.

#include <string_view>

namespace kalendo {

constexpr std::string_view LineEnd = "\r\n";

}  // namespace kalendo
