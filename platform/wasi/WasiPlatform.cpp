// The operating system beneath the run-time services, on WASI (WebAssembly's
// system interface, preview 1): its standard streams and the end of the
// process; the arguments and the environment the runtime hands over are the C
// library's, as on POSIX (platform/hosted/HostedArguments.cpp). A WASI runtime
// has no signals, no terminal settings and no code address a program can read.

#include "platform/Platform.hpp"
#include "platform/hosted/HostedProcess.hpp"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace kalendo::platform {

// Nothing to take over: a WASI runtime delivers no interrupt keys, signals or
// traps to the program (README: Departures).
void takeOverInterrupts(FaultReport /*Report*/) {}

// A terminal as the runtime describes it: a character device that cannot seek.
bool isConsole(StandardStream Stream) {
    return isatty(static_cast<int>(Stream)) == 1;
}

// Every byte, continuing after a short write; a WASI runtime sends no signal
// that could interrupt one.
WriteOutcome writeBytes(StandardStream Stream, std::string_view Bytes) {
    for (ssize_t Sent = 0; !Bytes.empty(); Bytes.remove_prefix(static_cast<std::size_t>(Sent))) {
        Sent = write(static_cast<int>(Stream), Bytes.data(), Bytes.size());
        if (Sent <= 0) {
            // a stream that takes nothing would be retried forever
            return refusalOf(Sent == 0 ? 0 : errno);
        }
    }
    return Written;
}

// A runtime hands a terminal's keys over a line at a time, and has no way to
// set them otherwise: the wait takes that line, up to its end, so that none of
// it is left for the next reader (README: Departures).
void waitForKey() {
    char Key = 0;
    while (read(STDIN_FILENO, &Key, 1) == 1 && Key != '\n') {
    }
}

// Nothing of the program's is left to flush: it keeps no buffer.
void exitProcess(int Status) {
    std::_Exit(Status);
}

// WebAssembly keeps no code address that a program can read: every report
// names 0000:0000 (README: Departures).
ErrorLocation codeLocation(const void* /*CodeAddress*/) {
    return {0, 0};
}

}  // namespace kalendo::platform
