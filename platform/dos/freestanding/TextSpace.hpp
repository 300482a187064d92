#pragma once
// Text values on MS-DOS: the memory of the block between the program's data and
// its stack, handed out from the bottom up by operator new.

namespace kalendo::dos {

// Why the text space cannot serve: it is exhausted, or the C++ library met a
// failure it would have thrown.
enum class TextSpaceFailure : unsigned char { Exhausted, LibraryFailure };

// Called when the text space cannot serve Caller; it does not return.
using TextSpaceFailureHandler = void (*)(TextSpaceFailure Failure, const void* Caller);

// The text space ends at End (the first byte it may not use); it starts after
// the program's data. A request it cannot serve goes to OnFailure.
void provideTextSpace(char* End, TextSpaceFailureHandler OnFailure);

}  // namespace kalendo::dos
