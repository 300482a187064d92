// Starts a program with standard output on a pipe in non-blocking mode whose
// reader never reads, so that once the pipe is full a write succeeds having
// written nothing. Once the program has ended, what the pipe holds goes to
// this tool's standard output. The exit code is the program's, or 124 when it
// had not ended after half a minute.
//
//   nowaitpipe.exe PROGRAM [ARGUMENT...]

#include "WideLaunch.hpp"

int main() {
    using namespace kalendo::testing;
    auto Command = rawCommandFrom(1);
    if (!Command) {
        return 127;
    }
    const std::wstring Name =
        L"\\\\.\\pipe\\kalendo-nowait-" + std::to_wstring(GetCurrentProcessId());
    SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
    const HANDLE Writer =
        CreateNamedPipeW(Name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096,
                         4096, 0, &Inherited);
    const HANDLE Reader =
        CreateFileW(Name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (Writer == INVALID_HANDLE_VALUE || Reader == INVALID_HANDLE_VALUE) {
        return 125;
    }
    ConnectNamedPipe(Writer, nullptr);
    STARTUPINFOW Startup = inheritedHandles();
    Startup.hStdOutput = Writer;
    PROCESS_INFORMATION Process{};
    if (!startRaw(*Command, Startup, Process)) {
        return 126;
    }
    const int Code = exitCodeWithin(Process, 30000);
    CloseHandle(Writer);
    const HANDLE Output = GetStdHandle(STD_OUTPUT_HANDLE);
    char Buffer[4096];
    DWORD Got = 0;
    while (ReadFile(Reader, Buffer, sizeof Buffer, &Got, nullptr) != 0 && Got > 0) {
        DWORD Put = 0;
        WriteFile(Output, Buffer, Got, &Put, nullptr);
    }
    CloseHandle(Reader);
    return Code;
}
