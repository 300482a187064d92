#pragma once
// Appends bytes to a buffer that its caller owns, never past its end.

#include <cstddef>
#include <span>
#include <string_view>

namespace kalendo {

class TextWriter {
public:
    constexpr explicit TextWriter(std::span<char> Buffer) : Buffer(Buffer) {}

    // Appends Text whole and returns true, or appends nothing and returns false
    // when it does not fit.
    [[nodiscard]] constexpr bool append(std::string_view Text) {
        if (Text.size() > Buffer.size() - Length) {
            return false;
        }
        for (const char Byte : Text) {
            Buffer[Length++] = Byte;
        }
        return true;
    }

    [[nodiscard]] constexpr bool append(char Byte) { return append(std::string_view(&Byte, 1)); }

    [[nodiscard]] constexpr std::string_view text() const { return {Buffer.data(), Length}; }

private:
    std::span<char> Buffer;
    std::size_t Length = 0;
};

}  // namespace kalendo
