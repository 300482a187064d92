// The command line split as the C run-time library splits it, for the
// arguments that a Windows program is given as one line (README: Departures).

#include "CommandLine.hpp"

namespace kalendo::platform {
namespace {

bool isSeparator(wchar_t Character) {
    return Character == L' ' || Character == L'\t';
}

// Past the program's name, in which quotes only group.
const wchar_t* pastName(const wchar_t* At) {
    bool Quoted = false;
    for (; *At != L'\0' && (Quoted || !isSeparator(*At)); ++At) {
        Quoted = *At == L'"' ? !Quoted : Quoted;
    }
    return At;
}

// A run of backslashes from At into Out: before a double quote one for each
// pair, and an odd one more makes that quote a literal one, taken with them;
// anywhere else each stands for itself. Returns where reading goes on.
const wchar_t* copyBackslashes(const wchar_t* At, wchar_t*& Out) {
    std::size_t Count = 0;
    for (; *At == L'\\'; ++At) {
        ++Count;
    }
    const bool BeforeQuote = *At == L'"';
    for (std::size_t Kept = BeforeQuote ? Count / 2 : Count; Kept > 0; --Kept) {
        *Out++ = L'\\';
    }
    if (BeforeQuote && Count % 2 == 1) {
        *Out++ = L'"';
        ++At;
    }
    return At;
}

// One argument from At into Out, ended by a NUL; returns where it stops, at a
// separator or the line's end.
const wchar_t* copyArgument(const wchar_t* At, wchar_t*& Out) {
    bool Quoted = false;
    while (*At != L'\0' && (Quoted || !isSeparator(*At))) {
        if (*At == L'\\') {
            At = copyBackslashes(At, Out);
        } else if (*At == L'"' && Quoted && At[1] == L'"') {
            *Out++ = L'"';
            At += 2;
        } else if (*At == L'"') {
            Quoted = !Quoted;
            ++At;
        } else {
            *Out++ = *At++;
        }
    }
    *Out++ = L'\0';
    return At;
}

}  // namespace

std::size_t splitArguments(const wchar_t* Line, wchar_t* Out) {
    std::size_t Count = 0;
    const wchar_t* At = pastName(Line);
    for (;;) {
        while (isSeparator(*At)) {
            ++At;
        }
        if (*At == L'\0') {
            return Count;
        }
        At = copyArgument(At, Out);
        ++Count;
    }
}

}  // namespace kalendo::platform
