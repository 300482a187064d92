// Starts a program with its arguments joined by single blanks into a raw
// command line, as a user types it at the Windows console. Standard handles
// pass through; the exit code is the program's.
//
//   rawlaunch.exe PROGRAM [ARGUMENT...]

#include "WideLaunch.hpp"

int main() {
    using namespace kalendo::testing;
    auto Command = rawCommandFrom(1);
    if (!Command) {
        return 127;
    }
    STARTUPINFOW Startup = inheritedHandles();
    PROCESS_INFORMATION Process{};
    if (!startRaw(*Command, Startup, Process)) {
        return 126;
    }
    return exitCodeWithin(Process, INFINITE);
}
