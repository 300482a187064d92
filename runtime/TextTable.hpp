#pragma once
// Texts laid out end to end in one block of bytes, each found by where it
// starts: two bytes a text, where a table of views takes a pointer and a length.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kalendo {

// The texts of a table, by number, whatever the table's size.
class TextList {
public:
    constexpr TextList(const char* Chars, const std::uint16_t* Starts, std::size_t Count)
        : Chars(Chars), Starts(Starts), Count(Count) {}

    // Text number Index, counted from 0; Index is below size().
    [[nodiscard]] constexpr std::string_view operator[](std::size_t Index) const {
        return {Chars + Starts[Index], static_cast<std::size_t>(Starts[Index + 1] - Starts[Index])};
    }

    [[nodiscard]] constexpr std::size_t size() const { return Count; }

private:
    const char* Chars;
    const std::uint16_t* Starts;  // Count + 1 of them: the last is the end of the last text
    std::size_t Count;
};

// The bytes of Texts together.
template <std::size_t Count>
constexpr std::size_t bytesOf(const std::array<std::string_view, Count>& Texts) {
    std::size_t Bytes = 0;
    for (const std::string_view Text : Texts) {
        Bytes += Text.size();
    }
    return Bytes;
}

// Count texts of at most Capacity bytes together, below 64 KiB.
template <std::size_t Count, std::size_t Capacity>
class TextTable {
public:
    static_assert(Capacity <= UINT16_MAX, "every start fits two bytes");

    // Lays out Texts, whose bytes together are at most Capacity.
    constexpr explicit TextTable(const std::array<std::string_view, Count>& Texts) {
        std::size_t At = 0;
        for (std::size_t Index = 0; Index < Count; ++Index) {
            Starts[Index] = static_cast<std::uint16_t>(At);
            for (const char Byte : Texts[Index]) {
                Chars[At++] = Byte;
            }
        }
        Starts[Count] = static_cast<std::uint16_t>(At);
    }

    [[nodiscard]] constexpr std::string_view operator[](std::size_t Index) const {
        return TextList(*this)[Index];
    }

    [[nodiscard]] static constexpr std::size_t size() { return Count; }

    // NOLINTNEXTLINE(google-explicit-constructor): a table is a list of its texts
    constexpr operator TextList() const { return {Chars.data(), Starts.data(), Count}; }

private:
    std::array<char, Capacity> Chars{};
    std::array<std::uint16_t, Count + 1> Starts{};
};

}  // namespace kalendo
