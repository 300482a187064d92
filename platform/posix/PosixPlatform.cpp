// The operating system beneath the run-time services, on POSIX systems. The
// key prompt's wait is in KeyWait.cpp; the command tail and the environment
// are the C library's, as on WASI (platform/hosted/HostedArguments.cpp).

#include "PosixDescriptors.hpp"
#include "platform/Platform.hpp"
#include "platform/hosted/HostedProcess.hpp"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

extern "C" {
// Set by the system's linker at the first byte of the executable's image.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern const char __executable_start[];
}

namespace kalendo::platform {

bool awaitReady(int Descriptor, short Events) {
    pollfd Waiting{Descriptor, Events, 0};
    while (poll(&Waiting, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// A processor trap stays a signal here, as the system reports it.
void takeOverInterrupts(FaultReport /*Report*/) {
    (void)std::signal(SIGINT, SIG_IGN);
}

bool isConsole(StandardStream Stream) {
    return isatty(static_cast<int>(Stream)) == 1;
}

// Every byte, continuing after a short write, an interruption or a descriptor
// that would block.
WriteOutcome writeBytes(StandardStream Stream, std::string_view Bytes) {
    const int Descriptor = static_cast<int>(Stream);
    while (!Bytes.empty()) {
        const ssize_t Sent = write(Descriptor, Bytes.data(), Bytes.size());
        if (Sent > 0) {
            Bytes.remove_prefix(static_cast<std::size_t>(Sent));
            continue;
        }
        if (Sent == 0) {
            // a stream that takes nothing would be retried forever
            return WriteOutcome::refused(DeviceFailureError);
        }
        const int Error = errno;  // the write's, not that of the wait below
        if (Error != EINTR &&
            !((Error == EAGAIN || Error == EWOULDBLOCK) && awaitReady(Descriptor, POLLOUT))) {
            return refusalOf(Error);
        }
    }
    return Written;
}

const char* imageStart() {
    return &__executable_start[0];
}

}  // namespace kalendo::platform
