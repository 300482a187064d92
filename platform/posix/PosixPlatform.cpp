// The operating system beneath the run-time services, on POSIX systems. The
// key prompt's wait is in KeyWait.cpp.

#include "PosixDescriptors.hpp"
#include "platform/Platform.hpp"
#include "platform/hosted/HostedProcess.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <unistd.h>

extern "C" {
// Set by the system's linker at the first byte of the executable's image.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern const char __executable_start[];
extern char** environ;  // NOLINT(readability-identifier-naming,readability-redundant-declaration)
}

namespace kalendo::platform {
namespace {

WriteOutcome outcomeOf(int Error) {
    // A file grown to its size limit has no more room, as a full disk has.
    return WriteOutcome::refused(
        Error == ENOSPC || Error == EDQUOT || Error == EFBIG ? DiskFullError : DeviceFailureError);
}

}  // namespace

bool awaitReady(int Descriptor, short Events) {
    pollfd Waiting{Descriptor, Events, 0};
    while (poll(&Waiting, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// The arguments after the program's name, one blank apart as a shell would have
// typed them.
CommandTail commandTail(int ArgumentCount, char** Arguments) {
    if (ArgumentCount < 2) {
        return {};
    }
    return {{Arguments + 1, static_cast<std::size_t>(ArgumentCount - 1)}};
}

std::optional<std::string_view> environmentValue(std::string_view Prefix) {
    // Compared in place: the length of an entry is only taken for the one that matches.
    for (char** Entry = environ; Entry != nullptr && *Entry != nullptr; ++Entry) {
        if (**Entry == Prefix.front() && std::strncmp(*Entry, Prefix.data(), Prefix.size()) == 0) {
            return std::string_view(*Entry + Prefix.size());
        }
    }
    return std::nullopt;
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
            return outcomeOf(Error);
        }
    }
    return Written;
}

const char* imageStart() {
    return &__executable_start[0];
}

}  // namespace kalendo::platform
