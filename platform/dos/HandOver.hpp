#pragma once
// What the MS-DOS platform layer (DosPlatform.cpp) and the entries that the
// start-up code and the interrupt handlers call (DosEntryPoints.cpp) hand each
// other.

#include "base/RunTimeErrorCode.hpp"

namespace kalendo::platform {

// Ends the run as run-time error Code at Location, through the report the
// services handed down at start (takeOverInterrupts); before they have, or
// should that report return, with exit status 255 alone.
[[noreturn]] void reportFault(RunTimeErrorCode Code, ErrorLocation Location);

// Records, for the write that met it, the run-time error that a critical error
// raises, and whether it was a write-protected disk (the disks are reset then).
void recordCriticalError(RunTimeErrorCode Error, bool WriteProtect);

// Puts back what start-up took over before MS-DOS ends the program on an Abort,
// from inside the critical-error handler, where MS-DOS may not be called to
// set a vector.
void restoreInterruptsBeforeAbort();

}  // namespace kalendo::platform
