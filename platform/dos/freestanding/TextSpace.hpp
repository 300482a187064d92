#pragma once
// Text values on MS-DOS: the memory of the block between the program's data and
// its stack, handed out from the bottom up by operator new.

namespace kalendo::dos {

// The text space ends at End (the first byte it may not use); it starts after
// the program's data.
void provideTextSpace(char* End);

// Defined by its sibling, the MS-DOS platform layer, which reports it as a
// run-time error: the text space cannot serve Caller, because it
// is exhausted, or because the C++ library met a failure it would have thrown.
[[noreturn]] void textSpaceFailed(bool Exhausted, const void* Caller);

}  // namespace kalendo::dos
