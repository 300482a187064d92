#pragma once
// Starting a program from a test tool's own arguments, in UTF-16 as Windows
// hands them over, with a raw command line (the words joined by single blanks,
// as a user types them at the console, no quoting and no escaping) or with one
// that a Windows parent makes of its arguments (each quoted where it must be).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include "tests/support/WindowsQuoting.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace kalendo::testing {

// The program named by this tool's word First, and the command line of it and
// the words after it; none when there is no such word.
struct RawCommand {
    std::wstring Program;
    std::wstring Line;
};

// The words after the program as they are, or each quoted as Windows parents do.
enum class Words : bool { AsTyped, Quoted };

inline std::optional<RawCommand> commandFrom(int First, Words Kind) {
    int Count = 0;
    wchar_t** const Given = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (Given == nullptr || Count <= First) {
        return std::nullopt;
    }
    RawCommand Command{Given[First], L"\"" + std::wstring(Given[First]) + L"\""};
    for (int Index = First + 1; Index < Count; ++Index) {
        Command.Line += L" " + (Kind == Words::Quoted ? quotedArgument(Given[Index])
                                                      : std::wstring(Given[Index]));
    }
    LocalFree(Given);
    return Command;
}

inline std::optional<RawCommand> rawCommandFrom(int First) {
    return commandFrom(First, Words::AsTyped);
}

// This tool's own standard handles, passed on.
inline STARTUPINFOW inheritedHandles() {
    STARTUPINFOW Startup{};
    Startup.cb = sizeof Startup;
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    Startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    Startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    return Startup;
}

// Starts Command. Under Wine on a loaded machine a start is now and then
// refused for a moment (the Wine server is busy), so a refused start is tried
// again, for about two seconds, before it counts; the last refusal's error is
// then said on standard error.
inline bool startRaw(RawCommand& Command, STARTUPINFOW& Startup, PROCESS_INFORMATION& Process) {
    constexpr int Tries = 20;
    DWORD Error = 0;
    for (int Try = 0; Try < Tries; ++Try) {
        if (CreateProcessW(Command.Program.c_str(), Command.Line.data(), nullptr, nullptr, TRUE, 0,
                           nullptr, nullptr, &Startup, &Process) != 0) {
            return true;
        }
        Error = GetLastError();
        Sleep(100);
    }
    std::fwprintf(stderr, L"the program did not start: error %lu\n", Error);
    return false;
}

// The exit code of Process once it has ended within Milliseconds; else it is
// ended and the code is 124.
inline int exitCodeWithin(const PROCESS_INFORMATION& Process, DWORD Milliseconds) {
    if (WaitForSingleObject(Process.hProcess, Milliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(Process.hProcess, 1);
        return 124;
    }
    DWORD Code = 0;
    GetExitCodeProcess(Process.hProcess, &Code);
    return static_cast<int>(Code);
}

}  // namespace kalendo::testing
