// Starts a program with its arguments joined by single blanks into a raw
// command line, as a user types it at the Windows console: no quoting, no
// escaping. Standard handles pass through; the exit code is the program's.
//
//   rawlaunch.exe PROGRAM [ARGUMENT...]

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <string>
#include <windows.h>

int main(int ArgumentCount, char** Arguments) {
    if (ArgumentCount < 2) {
        return 127;
    }
    std::string Line = std::string("\"") + Arguments[1] + "\"";
    for (int Index = 2; Index < ArgumentCount; ++Index) {
        Line += std::string(" ") + Arguments[Index];
    }
    STARTUPINFOA Startup{};
    Startup.cb = sizeof Startup;
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    Startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    Startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION Process{};
    if (CreateProcessA(Arguments[1], Line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &Startup, &Process) == 0) {
        return 126;
    }
    WaitForSingleObject(Process.hProcess, INFINITE);
    DWORD Code = 0;
    GetExitCodeProcess(Process.hProcess, &Code);
    return static_cast<int>(Code);
}
