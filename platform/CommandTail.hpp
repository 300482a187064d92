#pragma once
// The command tail: the bytes typed after the program's name, as the system
// hands them over, read in place.

#include <span>

namespace kalendo {

// Pieces that stand one blank apart, each ended by a NUL: the arguments of a
// POSIX or Windows process, or the one raw command line of MS-DOS. The pieces
// are the system's own and live as long as the process.
struct CommandTail {
    std::span<const char* const> Pieces;
};

}  // namespace kalendo
