#pragma once
// Text values on MS-DOS: the memory of the block between the program's data and
// its stack, handed out from the bottom up by operator new.

namespace kalendo::dos {

// The text space ends at End (the first byte it may not use); it starts after
// the program's data.
void provideTextSpace(char* End);

// The text space cannot serve Caller, because it is exhausted, or because the
// C++ library met a failure it would have thrown. Called by TextSpace.cpp here,
// below the MS-DOS layer; defined by that layer (dos/DosEntryPoints.cpp), which
// reports it as a run-time error.
enum class TextSpaceFailure : unsigned char { Exhausted, LibraryFailure };
[[noreturn]] void textSpaceFailed(TextSpaceFailure Failure, const void* Caller);

}  // namespace kalendo::dos
