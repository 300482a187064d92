#pragma once
// What the layers of the hosted systems share, each taking the pieces it uses:
// the end of the process through the C library and the report's location as
// an offset into the executable's own image (posix/, windows/:
// HostedProcess.cpp); the command tail and the environment as the C library
// hands them over, and the run-time error of a refused write
// (posix/, wasi/: HostedArguments.cpp).

#include "platform/Platform.hpp"

namespace kalendo::platform {

// The first byte of the executable's image, as the system's linker marks it;
// each layer that takes the location from here gives its own.
const char* imageStart();

// The run-time error that a write refused with the C library's Error raises:
// DiskFullError for no room left, DeviceFailureError for anything else.
WriteOutcome refusalOf(int Error);

}  // namespace kalendo::platform
