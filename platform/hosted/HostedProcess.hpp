#pragma once
// What the layers of the hosted systems (posix/, windows/) share: the end of
// the process through the C library, and the report's location as an offset
// into the executable's own image.

namespace kalendo::platform {

// The first byte of the executable's image, as the system's linker marks it;
// each hosted layer gives its own.
const char* imageStart();

}  // namespace kalendo::platform
