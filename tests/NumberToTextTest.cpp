// Number to text: the table of values and texts, and a spread of bit patterns
// against an independent computation. Values are held as their bit patterns,
// which survive every copy: where the x87 carries a float, a signalling
// not-a-number comes out quiet.

#include "runtime/NumberToText.hpp"

#include "tests/support/NamedRows.hpp"
#include "tests/support/NumberTextReference.hpp"

#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace kalendo::testing {
namespace {

// Checks bitsToText in two ways: against a table of written-out texts, and against
// referenceNumberText over a sweep of bit patterns. Each table row is put to the reference as
// well, so the sweep leans on a reference that has itself been held to the table. Both ways go
// through textOf, which hands the conversion a fresh zeroed buffer and builds the string from its
// start and the value bitsToText returns, not from a terminating null.
std::string textOf(std::uint32_t Bits) {
    std::array<char, NumberTextCapacity> Buffer{};
    return {Buffer.data(), bitsToText(Bits, Buffer)};
}

// Whole-number arguments become float before the cast. Those in the tables are at most 2^24 in
// size, so none is rounded on the way in.
constexpr std::uint32_t bitsOf(float Value) {
    return std::bit_cast<std::uint32_t>(Value);
}

struct TextRow {
    std::uint32_t Bits;
    std::string Text;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a failing row.
void PrintTo(const TextRow& Row, std::ostream* Out) {
    *Out << std::hex << Row.Bits << " \"" << Row.Text << '"';
}

// A row is named by its text and the pattern it is the text of.
std::string rowName(const ::testing::TestParamInfo<TextRow>& Info) {
    char Bits[16];
    std::snprintf(Bits, sizeof Bits, "_Of%08X", Info.param.Bits);
    return nameOfText(Info.param.Text) + Bits;
}

class NumberText : public ::testing::TestWithParam<TextRow> {};

TEST_P(NumberText, IsTheSignPositionAndTheBody) {
    EXPECT_EQ(textOf(GetParam().Bits), GetParam().Text);
    EXPECT_EQ(referenceNumberText(GetParam().Bits), GetParam().Text) << "the reference disagrees";
}

INSTANTIATE_TEST_SUITE_P(ProgramValues, NumberText,
                         ::testing::Values(TextRow{bitsOf(2), " 2"}, TextRow{bitsOf(31), " 31"},
                                           TextRow{bitsOf(1), " 1"}, TextRow{bitsOf(0), " 0"},
                                           TextRow{bitsOf(1990), " 1990"},
                                           TextRow{bitsOf(9999), " 9999"}),
                         rowName);

INSTANTIATE_TEST_SUITE_P(
    OtherValues, NumberText,
    ::testing::Values(
        TextRow{bitsOf(-0.0F), " 0"}, TextRow{bitsOf(-1), "-1"}, TextRow{bitsOf(12.5F), " 12.5"},
        TextRow{bitsOf(0.5F), " .5"}, TextRow{bitsOf(-0.5F), "-.5"},
        TextRow{bitsOf(0.001F), " .001"}, TextRow{bitsOf(0.01F), " .01"},
        TextRow{bitsOf(1.33F), " 1.33"}, TextRow{bitsOf(123456.7F), " 123456.7"},
        TextRow{bitsOf(-123456.7F), "-123456.7"}, TextRow{bitsOf(1234567), " 1234567"},
        TextRow{bitsOf(1000000), " 1000000"}, TextRow{bitsOf(10000000), " 1E+07"},
        TextRow{bitsOf(12345678), " 1.234568E+07"}, TextRow{bitsOf(12345674), " 1.234567E+07"},
        TextRow{bitsOf(1234566.5F), " 1234567"}, TextRow{bitsOf(-1234566.5F), "-1234567"},
        TextRow{bitsOf(0.1234567F), " .1234567"}, TextRow{bitsOf(-0.1234567F), "-.1234567"},
        TextRow{bitsOf(0.0123456F), " .0123456"}, TextRow{bitsOf(0.01234567F), " 1.234567E-02"},
        TextRow{bitsOf(0.0000001F), " .0000001"}, TextRow{bitsOf(0.00000012F), " 1.2E-07"},
        TextRow{bitsOf(1E-9F), " 1E-09"},
        TextRow{bitsOf(std::numeric_limits<float>::max()), " 3.402823E+38"},
        TextRow{bitsOf(-std::numeric_limits<float>::max()), "-3.402823E+38"},
        TextRow{bitsOf(std::numeric_limits<float>::denorm_min()), " 1.401298E-45"},
        TextRow{bitsOf(std::numeric_limits<float>::min()), " 1.175494E-38"},
        TextRow{bitsOf(9999999), " 9999999"}, TextRow{bitsOf(99999992.0F), " 9.999999E+07"},
        TextRow{bitsOf(99999999.0F), " 1E+08"}, TextRow{bitsOf(16777216), " 1.677722E+07"},
        TextRow{bitsOf(std::numeric_limits<float>::infinity()), " 1.#INF"},
        TextRow{bitsOf(-std::numeric_limits<float>::infinity()), "-1.#INF"},
        TextRow{0xFFC00000, "-1.#IND"}, TextRow{0x7FC00000, " 1.#QNAN"},
        TextRow{0xFFC00001, "-1.#QNAN"}, TextRow{0x7F800001, " 1.#SNAN"},
        TextRow{0xFFBFFFFF, "-1.#SNAN"}),
    rowName);

// Every 65,537th bit pattern (a step prime to every power of two, so every
// exponent and sign is visited with varied fractions) and the patterns around
// the edges of each class.
TEST(NumberText, AgreesWithTheReferenceOnASpreadOfPatterns) {
    std::vector<std::uint32_t> Patterns;
    // The counter is 64 bits wide because the last pattern is 0xFFFFFFFF itself: a 32-bit counter
    // would wrap there and never end the loop. As 65537 is 0x10001, each pattern repeats one
    // 16-bit value in both halves, such as 0x3F803F80.
    for (std::uint64_t Bits = 0; Bits <= 0xFFFFFFFFU; Bits += 65537) {
        Patterns.push_back(static_cast<std::uint32_t>(Bits));
    }
    for (const std::uint32_t Edge :
         {0x00000000U, 0x00000001U, 0x007FFFFFU, 0x00800000U, 0x3F800000U, 0x4B7FFFFFU, 0x4B800000U,
          0x7F7FFFFFU, 0x7F800000U, 0x7F800001U, 0x7FBFFFFFU, 0x7FC00000U, 0x7FFFFFFFU}) {
        // With the sign set, 0x7FC00000 becomes 0xFFC00000, the one pattern the table expects as
        // #IND.
        for (const std::uint32_t Sign : {0U, 0x80000000U}) {
            Patterns.push_back(Edge | Sign);
        }
    }
    std::size_t Mismatches = 0;
    for (const std::uint32_t Bits : Patterns) {
        // The count rises for each mismatch, but only the first ten are printed.
        if (textOf(Bits) != referenceNumberText(Bits) && ++Mismatches <= 10) {
            ADD_FAILURE() << std::hex << Bits << ": \"" << textOf(Bits) << "\" against \""
                          << referenceNumberText(Bits) << '"';
        }
    }
    EXPECT_EQ(Mismatches, 0U) << "of " << Patterns.size() << " patterns";
}

}  // namespace
}  // namespace kalendo::testing
