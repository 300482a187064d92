#pragma once
// A text value held in place, with room for a fixed number of bytes.

#include "RunTimeError.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace kalendo {

template <std::size_t Capacity>
class BoundedText {
public:
    // Joins Text to the end; raises 14 when the room is used up.
    void append(std::string_view Text) {
        if (Text.size() > Capacity - Length) {
            raiseRunTimeError(NoRoomForTextError);
        }
        std::copy(Text.begin(), Text.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(Length));
        Length += Text.size();
    }

    [[nodiscard]] std::string_view view() const { return {Bytes.data(), Length}; }

private:
    std::array<char, Capacity> Bytes{};
    std::size_t Length = 0;
};

}  // namespace kalendo
