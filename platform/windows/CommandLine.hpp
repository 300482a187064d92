#pragma once
// The arguments of a Windows command line, which a Windows program splits
// itself, by the rules of the C run-time library.

#include <cstddef>

namespace kalendo::platform {

// Splits Line, a whole command line, into the arguments after the program's
// name: blanks and tabs separate them; a double quote starts or ends a quoted
// stretch, in which they do not, and is removed (two in a row inside one stand
// for a quote itself); backslashes count only before a double quote, where
// each pair stands for one backslash and one more makes the quote a literal
// one. The name ends at the first blank or tab outside quotes, its quotes
// removed and nothing else read. Each argument goes into Out, ended by a NUL,
// one after the other; Out holds as many characters as Line with its NUL.
// Returns how many arguments there are.
std::size_t splitArguments(const wchar_t* Line, wchar_t* Out);

}  // namespace kalendo::platform
