#pragma once
// An argument quoted as a Windows parent puts it on a child's command line, so
// that the child's split gives it back whole.

#include <string>

namespace kalendo::testing {

// Word as it stands where it has no blank, tab or double quote and is not
// empty; else in double quotes, each quote escaped by a backslash and every
// backslash before a quote or the closing quote doubled.
inline std::wstring quotedArgument(const std::wstring& Word) {
    if (!Word.empty() && Word.find_first_of(L" \t\"") == std::wstring::npos) {
        return Word;
    }
    std::wstring Quoted = L"\"";
    std::size_t At = 0;
    for (;;) {
        std::size_t Backslashes = 0;
        for (; At < Word.size() && Word[At] == L'\\'; ++At) {
            ++Backslashes;
        }
        if (At == Word.size()) {
            Quoted.append(Backslashes * 2, L'\\');
            break;
        }
        if (Word[At] == L'"') {
            Quoted.append(Backslashes * 2 + 1, L'\\');
        } else {
            Quoted.append(Backslashes, L'\\');
        }
        Quoted += Word[At++];
    }
    return Quoted + L"\"";
}

}  // namespace kalendo::testing
