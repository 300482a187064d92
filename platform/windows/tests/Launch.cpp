// Starts a program with a command line made of its arguments: joined by single
// blanks as they are, as a user types them at the Windows console (raw), or
// each quoted where it must be, as a Windows parent puts its arguments there
// (quoted), so that a child which splits its command line as Windows programs
// do gets them back whole. Standard handles pass through; the exit code is the
// program's.
//
//   launch.exe raw|quoted PROGRAM [ARGUMENT...]

#include "WideLaunch.hpp"

int main() {
    using namespace kalendo::testing;
    int Count = 0;
    wchar_t** const Given = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (Given == nullptr || Count < 2) {
        return 127;
    }
    const Words Kind = std::wstring(Given[1]) == L"quoted" ? Words::Quoted : Words::AsTyped;
    LocalFree(Given);
    auto Command = commandFrom(2, Kind);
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
