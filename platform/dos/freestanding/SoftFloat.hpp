#pragma once
// IEEE 754 arithmetic in integers, for a processor without a floating-point
// unit: binary64 addition, subtraction and multiplication, the conversions and
// comparisons the program's numeric model uses, all rounded to nearest, ties to
// even. Values are passed as their bit patterns.

#include <cstdint>

namespace kalendo::softfloat {

using DoubleBits = std::uint64_t;  // binary64
using SingleBits = std::uint32_t;  // binary32

DoubleBits addDouble(DoubleBits Left, DoubleBits Right);
DoubleBits subtractDouble(DoubleBits Left, DoubleBits Right);
DoubleBits multiplyDouble(DoubleBits Left, DoubleBits Right);

// Exact: every single-precision value has a double-precision one.
DoubleBits singleToDouble(SingleBits Value);
// Rounded; beyond the single range the result is an infinity.
SingleBits doubleToSingle(DoubleBits Value);

DoubleBits int32ToDouble(std::int32_t Value);  // exact
DoubleBits int64ToDouble(std::int64_t Value);  // rounded to 53 bits
SingleBits int32ToSingle(std::int32_t Value);  // rounded to 24 bits

// Truncated toward zero; a not-a-number or a value outside the 32-bit range
// gives -2147483648, as the processor's own conversion does.
std::int32_t singleToInt32(SingleBits Value);

// The nearest whole number, ties to even; infinities and zeros stay as they are.
SingleBits roundSingleToWhole(SingleBits Value);

// The magnitude of a whole number, -2^63 included, as an unsigned one.
constexpr std::uint64_t magnitudeOf(std::int64_t Value) {
    const auto Bits = static_cast<std::uint64_t>(Value);
    return Value < 0 ? 0 - Bits : Bits;
}

enum class Order : std::int8_t { Less = -1, Equal = 0, Greater = 1, Unordered = 2 };
Order compareDoubles(DoubleBits Left, DoubleBits Right);
Order compareSingles(SingleBits Left, SingleBits Right);

}  // namespace kalendo::softfloat
