#pragma once
// The bytes of the console channel and of the end sequence on their way to
// standard output: shared by those two services, used by nothing above them.
// Nothing here raises a run-time error; a refusal is returned.

#include "platform/Platform.hpp"

#include <cstddef>
#include <string_view>

namespace kalendo {

// A line up to this long is handed to the system in one write.
constexpr std::size_t LineBufferSize = 512;

// Hands First, then Second, to standard output: in one write where together they
// fit the line buffer, else in two. Returns what the system answered.
platform::WriteOutcome writeJoined(std::string_view First, std::string_view Second);

}  // namespace kalendo
