#pragma once
// The one call that goes up from the platform layer to the run-time services
// above it: a fault of the system (a processor trap, exhausted memory) ends the
// program as a run-time error. Called by the MS-DOS layer (dos/DosEntryPoints.cpp),
// defined by the run-time services (runtime/RunTimeError.cpp); the platform's
// object library lets the link close that loop (platform/CMakeLists.txt).

#include "RunTimeErrorCode.hpp"

namespace kalendo::platform {

// Ends the program as run-time error Code at Location.
[[noreturn]] void reportSystemFault(RunTimeErrorCode Code, ErrorLocation Location);

}  // namespace kalendo::platform
