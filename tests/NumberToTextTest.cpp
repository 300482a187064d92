// Number to text: the table of values and texts, and a spread of bit patterns
// against an independent computation.

#include "NumberToText.hpp"

#include "NumberTextReference.hpp"

#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace kalendo::testing {
namespace {

std::string textOf(float Value) {
    std::array<char, NumberTextCapacity> Buffer{};
    return {Buffer.data(), numberToText(Value, Buffer)};
}

float fromBits(std::uint32_t Bits) {
    return std::bit_cast<float>(Bits);
}

struct TextRow {
    float Value;
    std::string Text;
};

void PrintTo(const TextRow& Row, std::ostream* Out) {
    *Out << std::hex << std::bit_cast<std::uint32_t>(Row.Value) << " \"" << Row.Text << '"';
}

class NumberText : public ::testing::TestWithParam<TextRow> {};

TEST_P(NumberText, IsTheSignPositionAndTheBody) {
    EXPECT_EQ(textOf(GetParam().Value), GetParam().Text);
    EXPECT_EQ(referenceNumberText(GetParam().Value), GetParam().Text) << "the reference disagrees";
}

INSTANTIATE_TEST_SUITE_P(ProgramValues, NumberText,
                         ::testing::Values(TextRow{2, " 2"}, TextRow{31, " 31"}, TextRow{1, " 1"},
                                           TextRow{0, " 0"}, TextRow{1990, " 1990"},
                                           TextRow{9999, " 9999"}));

INSTANTIATE_TEST_SUITE_P(
    OtherValues, NumberText,
    ::testing::Values(
        TextRow{-0.0F, " 0"}, TextRow{-1, "-1"}, TextRow{12.5F, " 12.5"}, TextRow{0.5F, " .5"},
        TextRow{-0.5F, "-.5"}, TextRow{0.001F, " .001"}, TextRow{0.01F, " .01"},
        TextRow{1.33F, " 1.33"}, TextRow{123456.7F, " 123456.7"}, TextRow{-123456.7F, "-123456.7"},
        TextRow{1234567, " 1234567"}, TextRow{1000000, " 1000000"}, TextRow{10000000, " 1E+07"},
        TextRow{12345678, " 1.234568E+07"}, TextRow{12345674, " 1.234567E+07"},
        TextRow{1234566.5F, " 1234567"}, TextRow{-1234566.5F, "-1234567"},
        TextRow{0.1234567F, " .1234567"}, TextRow{-0.1234567F, "-.1234567"},
        TextRow{0.0123456F, " .0123456"}, TextRow{0.01234567F, " 1.234567E-02"},
        TextRow{0.0000001F, " .0000001"}, TextRow{0.00000012F, " 1.2E-07"},
        TextRow{1E-9F, " 1E-09"}, TextRow{std::numeric_limits<float>::max(), " 3.402823E+38"},
        TextRow{-std::numeric_limits<float>::max(), "-3.402823E+38"},
        TextRow{std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
        TextRow{std::numeric_limits<float>::min(), " 1.175494E-38"}, TextRow{9999999, " 9999999"},
        TextRow{99999992.0F, " 9.999999E+07"}, TextRow{99999999.0F, " 1E+08"},
        TextRow{16777216, " 1.677722E+07"},
        TextRow{std::numeric_limits<float>::infinity(), " 1.#INF"},
        TextRow{-std::numeric_limits<float>::infinity(), "-1.#INF"},
        TextRow{fromBits(0xFFC00000), "-1.#IND"}, TextRow{fromBits(0x7FC00000), " 1.#QNAN"},
        TextRow{fromBits(0xFFC00001), "-1.#QNAN"}, TextRow{fromBits(0x7F800001), " 1.#SNAN"},
        TextRow{fromBits(0xFFBFFFFF), "-1.#SNAN"}));

// Every 65,537th bit pattern (a step prime to every power of two, so every
// exponent and sign is visited with varied fractions) and the patterns around
// the edges of each class.
TEST(NumberText, AgreesWithTheReferenceOnASpreadOfPatterns) {
    std::vector<std::uint32_t> Patterns;
    for (std::uint64_t Bits = 0; Bits <= 0xFFFFFFFFU; Bits += 65537) {
        Patterns.push_back(static_cast<std::uint32_t>(Bits));
    }
    for (const std::uint32_t Edge :
         {0x00000000U, 0x00000001U, 0x007FFFFFU, 0x00800000U, 0x3F800000U, 0x4B7FFFFFU, 0x4B800000U,
          0x7F7FFFFFU, 0x7F800000U, 0x7F800001U, 0x7FBFFFFFU, 0x7FC00000U, 0x7FFFFFFFU}) {
        for (const std::uint32_t Sign : {0U, 0x80000000U}) {
            Patterns.push_back(Edge | Sign);
        }
    }
    std::size_t Mismatches = 0;
    for (const std::uint32_t Bits : Patterns) {
        const float Value = fromBits(Bits);
        if (textOf(Value) != referenceNumberText(Value) && ++Mismatches <= 10) {
            ADD_FAILURE() << std::hex << Bits << ": \"" << textOf(Value) << "\" against \""
                          << referenceNumberText(Value) << '"';
        }
    }
    EXPECT_EQ(Mismatches, 0U) << "of " << Patterns.size() << " patterns";
}

}  // namespace
}  // namespace kalendo::testing
