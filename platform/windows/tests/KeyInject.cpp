// Starts a program on this console and, once it waits for a key (its console
// input without line input), writes input records into the console: first the
// records named in IGNORED, comma-separated, each followed by a pause in which
// the program must go on waiting, then the record named FINAL.
//
//   keyinject.exe IGNORED FINAL PROGRAM [ARGUMENT...]
//
// Records: shift, ctrl, alt, their left and right keys (lshift, rshift, lctrl,
// rctrl, lalt, ralt), capslock, numlock, lwin (each pressed and released), keyup (a release alone),
// mouse, focus, size; k and ctrlc as FINAL. Exit code: the program's; 2 when an IGNORED record
// ended it; 3 when it never waited for a key; 124 when FINAL did not end it.

#include "WideLaunch.hpp"

#include <sstream>
#include <vector>

namespace {

INPUT_RECORD key(bool Down, WORD VirtualKey, WORD ScanCode, wchar_t Character, DWORD Control) {
    INPUT_RECORD Record{};
    Record.EventType = KEY_EVENT;
    Record.Event.KeyEvent.bKeyDown = Down ? TRUE : FALSE;
    Record.Event.KeyEvent.wRepeatCount = 1;
    Record.Event.KeyEvent.wVirtualKeyCode = VirtualKey;
    Record.Event.KeyEvent.wVirtualScanCode = ScanCode;
    Record.Event.KeyEvent.uChar.UnicodeChar = Character;
    Record.Event.KeyEvent.dwControlKeyState = Control;
    return Record;
}

std::vector<INPUT_RECORD> pressed(WORD VirtualKey, WORD ScanCode, DWORD Control) {
    return {key(true, VirtualKey, ScanCode, 0, Control), key(false, VirtualKey, ScanCode, 0, 0)};
}

std::vector<INPUT_RECORD> recordsNamed(const std::wstring& Name) {
    INPUT_RECORD Other{};
    if (Name == L"shift") {
        return pressed(VK_SHIFT, 0x2A, SHIFT_PRESSED);
    }
    if (Name == L"ctrl") {
        return pressed(VK_CONTROL, 0x1D, LEFT_CTRL_PRESSED);
    }
    if (Name == L"alt") {
        return pressed(VK_MENU, 0x38, LEFT_ALT_PRESSED);
    }
    if (Name == L"capslock") {
        return pressed(VK_CAPITAL, 0x3A, CAPSLOCK_ON);
    }
    if (Name == L"numlock") {
        return pressed(VK_NUMLOCK, 0x45, NUMLOCK_ON);
    }
    if (Name == L"lshift" || Name == L"rshift") {
        return pressed(Name == L"lshift" ? VK_LSHIFT : VK_RSHIFT, Name == L"lshift" ? 0x2A : 0x36,
                       SHIFT_PRESSED);
    }
    if (Name == L"lctrl" || Name == L"rctrl") {
        return pressed(Name == L"lctrl" ? VK_LCONTROL : VK_RCONTROL, 0x1D,
                       Name == L"lctrl" ? LEFT_CTRL_PRESSED : RIGHT_CTRL_PRESSED);
    }
    if (Name == L"lalt" || Name == L"ralt") {
        return pressed(Name == L"lalt" ? VK_LMENU : VK_RMENU, 0x38,
                       Name == L"lalt" ? LEFT_ALT_PRESSED : RIGHT_ALT_PRESSED);
    }
    if (Name == L"lwin") {
        return pressed(VK_LWIN, 0x5B, 0);
    }
    if (Name == L"keyup") {
        return {key(false, 'K', 0x25, L'k', 0)};
    }
    if (Name == L"k") {
        return {key(true, 'K', 0x25, L'k', 0)};
    }
    if (Name == L"ctrlc") {
        return {key(true, 'C', 0x2E, 3, LEFT_CTRL_PRESSED)};
    }
    if (Name == L"mouse") {
        Other.EventType = MOUSE_EVENT;
        Other.Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
    } else if (Name == L"focus") {
        Other.EventType = FOCUS_EVENT;
        Other.Event.FocusEvent.bSetFocus = TRUE;
    } else if (Name == L"size") {
        Other.EventType = WINDOW_BUFFER_SIZE_EVENT;
        Other.Event.WindowBufferSizeEvent.dwSize = {80, 25};
    }
    return {Other};
}

bool writeRecords(HANDLE Input, const std::wstring& Name) {
    std::vector<INPUT_RECORD> Records = recordsNamed(Name);
    DWORD Written = 0;
    return WriteConsoleInputW(Input, Records.data(), static_cast<DWORD>(Records.size()),
                              &Written) != 0;
}

// The program has reached the key wait once the console takes keys one by one.
bool awaitKeyWait(HANDLE Input, const PROCESS_INFORMATION& Process) {
    for (int Try = 0; Try < 3000; ++Try) {
        DWORD Mode = 0;
        if (GetConsoleMode(Input, &Mode) != 0 && (Mode & ENABLE_LINE_INPUT) == 0) {
            return true;
        }
        if (WaitForSingleObject(Process.hProcess, 10) == WAIT_OBJECT_0) {
            return false;
        }
    }
    return false;
}

}  // namespace

int main() {
    using namespace kalendo::testing;
    int Count = 0;
    wchar_t** const Words = CommandLineToArgvW(GetCommandLineW(), &Count);
    auto Command = rawCommandFrom(3);
    if (Words == nullptr || !Command) {
        return 127;
    }
    const std::wstring Ignored = Words[1];
    const std::wstring Final = Words[2];
    STARTUPINFOW Startup = inheritedHandles();
    PROCESS_INFORMATION Process{};
    if (!startRaw(*Command, Startup, Process)) {
        return 126;
    }
    const HANDLE Input = GetStdHandle(STD_INPUT_HANDLE);
    if (!awaitKeyWait(Input, Process)) {
        exitCodeWithin(Process, 0);
        return 3;
    }
    Sleep(500);  // past the prompt's pause, whose keys it discards
    std::wstringstream Names(Ignored);
    for (std::wstring Name; std::getline(Names, Name, L',');) {
        writeRecords(Input, Name);
        if (WaitForSingleObject(Process.hProcess, 300) == WAIT_OBJECT_0) {
            return 2;
        }
    }
    writeRecords(Input, Final);
    return exitCodeWithin(Process, 10000);
}
