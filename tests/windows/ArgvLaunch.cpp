// Starts a program with its arguments on the command line as a Windows parent
// puts them there, each quoted where it must be, so that a child which splits
// its command line as Windows programs do gets them back whole. Standard
// handles pass through; the exit code is the program's.
//
//   argvlaunch.exe PROGRAM [ARGUMENT...]

#include "WideLaunch.hpp"

int main() {
    using namespace kalendo::testing;
    auto Command = commandFrom(1, Words::Quoted);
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
