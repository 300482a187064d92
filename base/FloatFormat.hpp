#pragma once
// The IEEE 754 binary interchange formats by their fields: the sign bit, then
// the exponent, then the fraction, every mask derived from the two widths.

#include <cstdint>

namespace kalendo {

template <typename WordType, int FractionWidth, int ExponentWidth>
struct FloatFormat {
    using Word = WordType;
    static constexpr int FractionBits = FractionWidth;
    static constexpr int ExponentBits = ExponentWidth;
    static constexpr int ExponentField = (1 << ExponentWidth) - 1;  // all ones: infinity or NaN
    static constexpr int Bias = ExponentField >> 1;
    static constexpr Word SignBit = Word{1} << (FractionWidth + ExponentWidth);
    static constexpr Word FractionMask = (Word{1} << FractionWidth) - 1;
    static constexpr Word QuietBit = Word{1} << (FractionWidth - 1);
    static constexpr Word Infinity = Word{ExponentField} << FractionWidth;
    static constexpr Word DefaultNaN = Infinity | QuietBit;

    static_assert(1 + ExponentWidth + FractionWidth == 8 * sizeof(Word),
                  "the sign, the exponent and the fraction fill the word");
};

using Binary64 = FloatFormat<std::uint64_t, 52, 11>;
using Binary32 = FloatFormat<std::uint32_t, 23, 8>;

}  // namespace kalendo
