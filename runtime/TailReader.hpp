#pragma once
// Reading the command tail byte by byte, as one text.

#include "platform/CommandTail.hpp"

#include <cstddef>
#include <span>

namespace kalendo {

// Walks the bytes of a tail in order, with one blank between two pieces; a NUL
// ends the last piece and so the tail.
class TailReader {
public:
    explicit TailReader(CommandTail Tail)
        : Pieces(Tail.Pieces), At(Pieces.empty() ? "" : Pieces.front()) {}

    [[nodiscard]] bool atEnd() const { return *At == '\0' && Piece + 1 >= Pieces.size(); }

    // The byte at the reader; not at the end.
    [[nodiscard]] char current() const { return *At == '\0' ? ' ' : *At; }

    // Moves past the current byte; not at the end.
    void advance() {
        if (*At != '\0') {
            ++At;
        } else {
            At = Pieces[++Piece];
        }
    }

private:
    std::span<const char* const> Pieces;
    std::size_t Piece = 0;
    const char* At;
};

}  // namespace kalendo
