#pragma once
// Rows of parameterised tests that carry their own name: gtest prints a row by
// its name and names its test after it.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace kalendo::testing {

template <typename Row>
concept NamedRow = requires(const Row& Each) {
    { Each.Name } -> std::convertible_to<std::string>;
};

template <NamedRow Row>
void PrintTo(const Row& Each, std::ostream* Out) {
    *Out << Each.Name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto RowName = [](const auto& Info) { return std::string(Info.param.Name); };

// A row's name made of the text it is about, as a test's name may spell it:
// letters and digits as they are, every other byte by its name, "Empty" for
// none (" -5" is Blank_Minus_5).
inline std::string nameOfText(std::string_view Text) {
    static constexpr std::array<std::pair<char, const char*>, 22> Names{{
        {' ', "Blank"},        {'\t', "Tab"},      {'\n', "LineFeed"},   {'\r', "Return"},
        {'\v', "VerticalTab"}, {'\f', "FormFeed"}, {'\0', "Nul"},        {'+', "Plus"},
        {'-', "Minus"},        {'.', "Point"},     {',', "Comma"},       {':', "Colon"},
        {';', "Semicolon"},    {'&', "Ampersand"}, {'%', "Percent"},     {'#', "Hash"},
        {'!', "Bang"},         {'"', "Quote"},     {'\'', "Apostrophe"}, {'/', "Slash"},
        {'_', "Underscore"},   {'?', "Question"},
    }};
    // Appended piece by piece: GCC 12 at -O3 warns falsely of overlapping
    // copies in a concatenation of temporaries.
    std::string Name;
    bool InWord = false;
    for (const char Byte : Text) {
        const bool Letter = std::isalnum(static_cast<unsigned char>(Byte)) != 0;
        if (!Name.empty() && !(Letter && InWord)) {
            Name += '_';
        }
        InWord = Letter;
        if (Letter) {
            Name += Byte;
            continue;
        }
        const auto* const Named = std::find_if(
            Names.begin(), Names.end(), [Byte](const auto& Each) { return Each.first == Byte; });
        if (Named != Names.end()) {
            Name += Named->second;
        } else {
            std::array<char, 8> Code{};
            std::snprintf(Code.data(), Code.size(), "Byte%02X", static_cast<unsigned char>(Byte));
            Name += Code.data();
        }
    }
    return Name.empty() ? "Empty" : Name;
}

}  // namespace kalendo::testing
