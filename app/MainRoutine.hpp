#pragma once
// The program's single pass: argument in, exactly one block out.

#include "runtime/TailReader.hpp"

#include <string>

namespace kalendo {

// The argument as the program reads it: leading blanks skipped, cut at the
// first CR or NUL, a-z made upper case; every other byte kept.
std::string normalizeArgument(CommandTail Tail);

// Answers Tail with the result block, the error block or the help screen.
void answerQuery(CommandTail Tail);

}  // namespace kalendo
