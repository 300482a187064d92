#pragma once
// The run-time error report: the one way in which a run-time error ends the
// program.

#include "base/RunTimeErrorCode.hpp"

namespace kalendo {

// Writes the report of Code at Location, then ends the run with exit status 255.
[[noreturn]] void reportRunTimeError(RunTimeErrorCode Code, ErrorLocation Location);

// Reports Code at the place its caller would have gone on from.
[[noreturn]] void raiseRunTimeError(RunTimeErrorCode Code);

}  // namespace kalendo
