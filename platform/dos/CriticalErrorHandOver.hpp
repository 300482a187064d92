#pragma once
// What the MS-DOS platform layer (DosPlatform.cpp) and the entries that the
// start-up code and the interrupt handlers call (DosEntryPoints.cpp) share.

#include "platform/RunTimeErrorCode.hpp"

namespace kalendo::platform {

// Records, for the write that met it, the run-time error that a critical error
// raises, and whether it was a write-protected disk (the disks are reset then).
void recordCriticalError(RunTimeErrorCode Error, bool WriteProtect);

// Puts back what start-up took over before MS-DOS ends the program on an Abort,
// from inside the critical-error handler, where MS-DOS may not be called to
// set a vector.
void restoreInterruptsBeforeAbort();

}  // namespace kalendo::platform
