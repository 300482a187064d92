#pragma once
// A text value held in place, with room for a fixed number of bytes.

#include "RunTimeError.hpp"
#include "base/TextWriter.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace kalendo {

template <std::size_t Capacity>
class BoundedText {
public:
    BoundedText() = default;
    BoundedText(const BoundedText&) = delete;  // the writer points into this one's bytes
    BoundedText& operator=(const BoundedText&) = delete;

    // Joins Text to the end; raises NoRoomForTextError when the room is used up.
    void append(std::string_view Text) {
        if (!Writer.append(Text)) {
            raiseRunTimeError(NoRoomForTextError);
        }
    }

    [[nodiscard]] std::string_view view() const { return Writer.text(); }

private:
    std::array<char, Capacity> Bytes{};
    TextWriter Writer{Bytes};
};

}  // namespace kalendo
