// The operating system beneath the run-time services, on Windows.

#include "CommandLine.hpp"
#include "platform/Platform.hpp"
#include "platform/hosted/HostedProcess.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <windows.h>

// Set by the linker at the first byte of the executable's image.
extern "C" IMAGE_DOS_HEADER
    __ImageBase;  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

namespace kalendo::platform {
namespace {

// Keys that put nothing in the keyboard buffer at the DOS prompt: pressed alone,
// they do not answer the key prompt. The modifiers come as either their own
// code or that of their left or right key.
constexpr std::array<WORD, 14> SilentKeys{
    VK_SHIFT, VK_LSHIFT, VK_RSHIFT,  VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU,
    VK_LMENU, VK_RMENU,  VK_CAPITAL, VK_NUMLOCK, VK_SCROLL,   VK_LWIN,     VK_RWIN};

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

// A key pressed down that answers the prompt; key releases, the mouse, focus and
// size changes, and the modifier and lock keys alone do not.
bool isKeyPress(const INPUT_RECORD& Record) {
    if (Record.EventType != KEY_EVENT || Record.Event.KeyEvent.bKeyDown == 0) {
        return false;
    }
    return std::find(SilentKeys.begin(), SilentKeys.end(), Record.Event.KeyEvent.wVirtualKeyCode) ==
           SilentKeys.end();
}

WriteOutcome writeAll(HANDLE Handle, const char* Bytes, std::size_t Count) {
    if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE) {
        return WriteOutcome::refused(DeviceFailureError);
    }
    while (Count > 0) {
        const DWORD Chunk = Count > 0x40000000U ? 0x40000000U : static_cast<DWORD>(Count);
        DWORD Sent = 0;
        if (WriteFile(Handle, Bytes, Chunk, &Sent, nullptr) == 0) {
            const DWORD Error = GetLastError();
            return WriteOutcome::refused(Error == ERROR_DISK_FULL || Error == ERROR_HANDLE_DISK_FULL
                                             ? DiskFullError
                                             : DeviceFailureError);
        }
        if (Sent == 0) {
            // a handle that takes nothing would be retried forever
            return WriteOutcome::refused(DeviceFailureError);
        }
        Bytes += Sent;
        Count -= Sent;
    }
    return Written;
}

// Text handed over in UTF-16 as bytes of the program's code page, without the
// "best fit" look-alikes: a character the code page lacks becomes its default
// character, a byte that is neither a digit nor a separator. Text ends with a
// NUL, and so do the bytes, which live as long as the process.
const char* narrowed(const wchar_t* Text) {
    // UTF-8 has every character, and takes no flags.
    const DWORD Flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int Size = WideCharToMultiByte(CP_ACP, Flags, Text, -1, nullptr, 0, nullptr, nullptr);
    char* const Bytes = new char[static_cast<std::size_t>(std::max(Size, 1))]{};
    WideCharToMultiByte(CP_ACP, Flags, Text, -1, Bytes, Size, nullptr, nullptr);
    return Bytes;
}

}  // namespace

// The arguments as a Windows program splits its wide command line, each then
// narrowed: one blank apart, as the POSIX build joins its own. The narrow
// arguments the C run-time library made are not used, since they may hold
// look-alike characters.
CommandTail commandTail(int /*ArgumentCount*/, char** /*Arguments*/) {
    const wchar_t* const Line = GetCommandLineW();
    auto* const Words = new wchar_t[std::wcslen(Line) + 1];
    const std::size_t Count = splitArguments(Line, Words);
    auto** const Pieces = new const char*[std::max<std::size_t>(Count, 1)];
    const wchar_t* Word = Words;
    for (std::size_t Index = 0; Index < Count; ++Index) {
        Pieces[Index] = narrowed(Word);
        Word += std::wcslen(Word) + 1;
    }
    return {{Pieces, Count}};
}

// The entry's name is compared in UTF-16, so that only the very letters match;
// its value is handed over as the command line is.
std::optional<std::string_view> environmentValue(std::string_view Prefix) {
    const wchar_t* const Block = GetEnvironmentStringsW();
    for (const wchar_t* Entry = Block; Entry != nullptr && *Entry != L'\0';
         Entry += std::wcslen(Entry) + 1) {
        if (std::equal(Prefix.begin(), Prefix.end(), Entry, [](char Wanted, wchar_t Given) {
                return static_cast<wchar_t>(static_cast<unsigned char>(Wanted)) == Given;
            })) {
            return std::string_view(narrowed(Entry + Prefix.size()));
        }
    }
    return std::nullopt;
}

// A processor trap stays an exception here, as the system reports it.
void takeOverInterrupts(FaultReport /*Report*/) {
    SetConsoleCtrlHandler(ignoreBreak, TRUE);
}

bool isConsole(StandardStream Stream) {
    DWORD Mode = 0;
    return GetConsoleMode(handleOf(Stream), &Mode) != 0;
}

WriteOutcome writeBytes(StandardStream Stream, std::string_view Bytes) {
    return writeAll(handleOf(Stream), Bytes.data(), Bytes.size());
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
    Sleep(static_cast<DWORD>(KeyPauseMilliseconds));
    FlushConsoleInputBuffer(Input);
    for (;;) {
        INPUT_RECORD Record{};
        DWORD Read = 0;
        if (ReadConsoleInputA(Input, &Record, 1, &Read) == 0 || Read == 0) {
            break;
        }
        if (isKeyPress(Record)) {
            break;
        }
    }
    FlushConsoleInputBuffer(Input);
    SetConsoleMode(Input, Saved);
}

const char* imageStart() {
    return reinterpret_cast<const char*>(&__ImageBase);  // NOLINT: the image's first byte
}

}  // namespace kalendo::platform
