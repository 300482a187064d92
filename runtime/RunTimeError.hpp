#pragma once
// The run-time error report: the one way in which a run-time error ends the
// program.

#include "base/RunTimeErrorCode.hpp"
#include "platform/Platform.hpp"

namespace kalendo {

// Writes the report of Code at Location, then ends the run with exit status 255.
[[noreturn]] void reportRunTimeError(RunTimeErrorCode Code, ErrorLocation Location);

// Reports Code at the place its caller would have gone on from.
[[noreturn]] void raiseRunTimeError(RunTimeErrorCode Code);

// Raises the run-time error that a refused write names (DiskFullError for a
// full disk, DeviceFailureError for most others); returns when every byte
// was written.
inline void raiseIfRefused(platform::WriteOutcome Outcome) {
    if (Outcome != platform::Written) {
        raiseRunTimeError(Outcome.error());
    }
}

}  // namespace kalendo
