#pragma once
// Text values on MS-DOS: the memory of the block between the program's data and
// its stack, handed out from the bottom up.

namespace kalendo::dos {

// The text space ends at End (the first byte it may not use); it starts after
// the program's data.
void provideTextSpace(char* End);

}  // namespace kalendo::dos
