#pragma once
// The program's single pass: argument in, exactly one block out.

#include <string>
#include <string_view>

namespace kalendo {

// The argument as the program reads it: leading blanks skipped, cut at the
// first CR or NUL, a-z made upper case; every other byte kept.
std::string normalizeArgument(std::string_view CommandTail);

// Answers CommandTail with the result block, the error block or the help screen.
void answerQuery(std::string_view CommandTail);

}  // namespace kalendo
