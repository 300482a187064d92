// Writes every row of the process table, for the page's test in the browser:
// a line each, its name, then its arguments and its environment entries, each
// a tab-separated field of comma-separated byte strings, every one an "x" and
// its bytes in hexadecimal; a row whose environment only POSIX can hold is
// marked by a last field "posix".

#include "tests/support/ProcessCases.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string hexList(const std::vector<std::string>& Texts) {
    std::string List;
    for (const std::string& Text : Texts) {
        List += List.empty() ? "x" : ",x";
        for (const char Byte : Text) {
            char Digits[3];
            std::snprintf(Digits, sizeof Digits, "%02x", static_cast<unsigned char>(Byte));
            List += Digits;
        }
    }
    return List;
}

}  // namespace

int main() {
    for (const kalendo::testing::ProcessCase& Row : kalendo::testing::everyProcessRow()) {
        std::printf("%s\t%s\t%s\t%s\n", Row.Name.c_str(), hexList(Row.Arguments).c_str(),
                    hexList(Row.Environment).c_str(), Row.TwoEntriesOfOneName ? "posix" : "");
    }
}
