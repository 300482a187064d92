#pragma once
// A command tail of one piece made from a test's text, as a raw command line
// is handed over: a NUL in the text ends it.

#include "platform/CommandTail.hpp"

#include <string>
#include <string_view>

namespace kalendo::testing {

class TextTail {
public:
    explicit TextTail(std::string_view Bytes) : Text(Bytes), Piece(Text.c_str()) {}
    TextTail(const TextTail&) = delete;
    TextTail& operator=(const TextTail&) = delete;

    [[nodiscard]] CommandTail tail() const { return {{&Piece, 1}}; }

private:
    std::string Text;
    const char* Piece;
};

}  // namespace kalendo::testing
