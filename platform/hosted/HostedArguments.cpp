// The command tail and the environment as a C library hands them over, and the
// run-time error of a write it refuses, for the hosted layers that take them
// from there (posix/, wasi/).

#include "HostedProcess.hpp"
#include "platform/Platform.hpp"

#include <cerrno>
#include <cstring>

extern "C" {
extern char** environ;  // NOLINT(readability-identifier-naming,readability-redundant-declaration)
}

namespace kalendo::platform {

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

WriteOutcome refusalOf(int Error) {
    // A file grown to its size limit has no more room, as a full disk has.
    return WriteOutcome::refused(
        Error == ENOSPC || Error == EDQUOT || Error == EFBIG ? DiskFullError : DeviceFailureError);
}

}  // namespace kalendo::platform
