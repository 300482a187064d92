// The operating system beneath the run-time services, on Windows.

#include "Platform.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>

// Set by the linker at the first byte of the executable's image.
extern "C" IMAGE_DOS_HEADER
    __ImageBase;  // NOLINT(bugprone-reserved-identifier,readability-identifier-naming)

namespace kalendo::platform {
namespace {

// The command line after the program's name: the one piece of its tail.
const char* TailPiece = nullptr;

// Keys typed before the prompt could be read are thrown away after this pause.
constexpr DWORD KeyPauseMilliseconds = 50;

// A line up to this long is gathered on the stack and written with one call.
constexpr std::size_t GatherCapacity = 512;

HANDLE handleOf(StandardStream Stream) {
    switch (Stream) {
    case StandardStream::Input:
        return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::Output:
        return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::Error:
        break;
    }
    return GetStdHandle(STD_ERROR_HANDLE);
}

// Ctrl-C and Ctrl-Break are handled by doing nothing; the other events keep
// their default.
BOOL WINAPI ignoreBreak(DWORD Event) {
    return Event == CTRL_C_EVENT || Event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

WriteOutcome writeAll(HANDLE Handle, const char* Bytes, std::size_t Count) {
    if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE) {
        return DeviceFailureError;
    }
    while (Count > 0) {
        const DWORD Chunk = Count > 0x40000000U ? 0x40000000U : static_cast<DWORD>(Count);
        DWORD Sent = 0;
        if (WriteFile(Handle, Bytes, Chunk, &Sent, nullptr) == 0) {
            const DWORD Error = GetLastError();
            return Error == ERROR_DISK_FULL || Error == ERROR_HANDLE_DISK_FULL ? DiskFullError
                                                                               : DeviceFailureError;
        }
        Bytes += Sent;
        Count -= Sent;
    }
    return Written;
}

}  // namespace

// The raw command line after the program's name, which is read as the C run-time
// library reads it: up to the first blank or tab outside double quotes. The
// arguments the C run-time library made of it are not used.
CommandTail commandTail(int /*ArgumentCount*/, char** /*Arguments*/) {
    const char* Line = GetCommandLineA();
    bool Quoted = false;
    while (*Line != '\0' && (Quoted || (*Line != ' ' && *Line != '\t'))) {
        Quoted = *Line == '"' ? !Quoted : Quoted;
        ++Line;
    }
    TailPiece = Line;
    return {{&TailPiece, 1}};
}

std::optional<std::string_view> environmentValue(std::string_view Prefix) {
    // Kept for the whole run: the value returned points into it.
    static const char* const Block = GetEnvironmentStringsA();
    for (const char* Entry = Block; Entry != nullptr && *Entry != '\0';
         Entry += std::strlen(Entry) + 1) {
        if (std::strncmp(Entry, Prefix.data(), Prefix.size()) == 0) {
            return std::string_view(Entry + Prefix.size());
        }
    }
    return std::nullopt;
}

void takeOverInterrupts() {
    SetConsoleCtrlHandler(ignoreBreak, TRUE);
}

bool isConsole(StandardStream Stream) {
    DWORD Mode = 0;
    return GetConsoleMode(handleOf(Stream), &Mode) != 0;
}

WriteOutcome writePieces(StandardStream Stream, std::string_view First, std::string_view Second) {
    std::array<char, GatherCapacity> Small;  // scratch space, filled before it is read
    std::string Large;
    const std::size_t Total = First.size() + Second.size();
    char* const Gathered =
        Total <= Small.size() ? Small.data() : (Large.resize(Total), Large.data());
    std::copy(Second.begin(), Second.end(), std::copy(First.begin(), First.end(), Gathered));
    return writeAll(handleOf(Stream), Gathered, Total);
}

void waitForKey() {
    const HANDLE Input = handleOf(StandardStream::Input);
    DWORD Saved = 0;
    if (GetConsoleMode(Input, &Saved) == 0) {
        return;
    }
    // One key, unechoed, with Ctrl-C read as a key.
    SetConsoleMode(Input, Saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT |
                                                      ENABLE_PROCESSED_INPUT));
    Sleep(KeyPauseMilliseconds);
    FlushConsoleInputBuffer(Input);
    for (;;) {
        INPUT_RECORD Record{};
        DWORD Read = 0;
        if (ReadConsoleInputA(Input, &Record, 1, &Read) == 0 || Read == 0) {
            break;
        }
        if (Record.EventType == KEY_EVENT && Record.Event.KeyEvent.bKeyDown != 0) {
            break;
        }
    }
    FlushConsoleInputBuffer(Input);
    SetConsoleMode(Input, Saved);
}

void exitProcess(int Status) {
    std::exit(Status);
}

// The offset into the executable's own image, as segment (high half) and offset
// (low half).
ErrorLocation codeLocation(const void* CodeAddress) {
    const std::uintptr_t Offset = reinterpret_cast<std::uintptr_t>(CodeAddress) -  // NOLINT
                                  reinterpret_cast<std::uintptr_t>(&__ImageBase);  // NOLINT
    return {static_cast<std::uint16_t>(Offset >> 16U),
            static_cast<std::uint16_t>(Offset & 0xFFFFU)};
}

}  // namespace kalendo::platform
