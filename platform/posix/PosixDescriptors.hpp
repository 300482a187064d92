#pragma once
// Waiting on a descriptor that was opened without blocking, for the writes and
// the key wait of the POSIX platform.

namespace kalendo::platform {

// Waits until Descriptor is ready for Events (POLLIN, POLLOUT); false when the
// system cannot tell.
bool awaitReady(int Descriptor, short Events);

}  // namespace kalendo::platform
