// IEEE 754 arithmetic in integers. A finite value is held unpacked as a
// significand with three bits below its last place (guard, round and a sticky
// bit that records whether anything nonzero was shifted out), which is enough
// to round every sum, difference and product correctly.

#include "SoftFloat.hpp"

#include "base/FloatFormat.hpp"

#include <bit>
#include <limits>
#include <optional>
#include <utility>

namespace kalendo::softfloat {
namespace {

constexpr int ExtraBits = 3;                           // guard, round, sticky
constexpr unsigned ExtraMask = (1U << ExtraBits) - 1;  // the extra bits themselves
constexpr unsigned HalfWay = 1U << (ExtraBits - 1);    // exactly half a last place

// A finite value: Significand × 2^(Exponent - Bias - FractionBits).
struct Unpacked {
    bool Negative;
    int Exponent;  // the field, 1 for a value below the normal range
    std::uint64_t Significand;
};

template <typename F>
constexpr bool isNaN(typename F::Word Bits) {
    return (Bits & ~F::SignBit) > F::Infinity;
}

template <typename F>
constexpr bool isInfinite(typename F::Word Bits) {
    return (Bits & ~F::SignBit) == F::Infinity;
}

template <typename F>
constexpr bool isZero(typename F::Word Bits) {
    return (Bits & ~F::SignBit) == 0;
}

template <typename F>
Unpacked unpack(typename F::Word Bits) {
    const auto Field = static_cast<int>((Bits >> F::FractionBits) & F::ExponentField);
    const std::uint64_t Fraction = Bits & F::FractionMask;
    const bool Negative = (Bits & F::SignBit) != 0;
    if (Field == 0) {
        return {Negative, 1, Fraction};
    }
    return {Negative, Field, Fraction | (std::uint64_t{1} << F::FractionBits)};
}

// Moves the significand's leading bit up to its normal place and lowers the
// exponent by as many places, below 1 for a value under the normal range. The
// significand is not zero.
template <typename F>
Unpacked normalized(Unpacked Value) {
    while ((Value.Significand >> F::FractionBits) == 0) {  // a place at a time: short code
        Value.Significand <<= 1U;
        --Value.Exponent;
    }
    return Value;
}

// Value >> Count, with a 1 in the lowest bit when any bit shifted out was 1.
template <typename Word>
Word shiftRightSticky(Word Value, int Count) {
    if (Count <= 0) {
        return Value;
    }
    if (Count >= std::numeric_limits<Word>::digits) {
        return Value != 0 ? 1 : 0;
    }
    const Word Lost = Value & ((Word{1} << Count) - 1);
    return (Value >> Count) | (Lost != 0 ? 1 : 0);
}

// Rounds Significand (with ExtraBits below its last place, its leading bit at
// most one place above the normal one) to nearest, ties to even, and packs it.
// A single's is worked in 32 bits.
template <typename F>
typename F::Word roundAndPack(bool Negative, int Exponent, typename F::Word Significand) {
    using Word = typename F::Word;
    const Word Sign = Negative ? F::SignBit : 0;
    if (Exponent < 1) {  // below the normal range
        Significand = shiftRightSticky(Significand, 1 - Exponent);
        Exponent = 1;
    }
    const auto Below = static_cast<unsigned>(Significand & ExtraMask);
    Significand >>= ExtraBits;
    if (Below > HalfWay || (Below == HalfWay && (Significand & 1U) != 0)) {
        ++Significand;
    }
    if ((Significand >> (F::FractionBits + 1)) != 0) {
        Significand >>= 1;
        ++Exponent;
    }
    if (Exponent >= F::ExponentField) {
        return Sign | F::Infinity;
    }
    const bool Normal = (Significand >> F::FractionBits) != 0;
    return Sign | (static_cast<Word>(Normal ? Exponent : 0) << F::FractionBits) |
           (Significand & F::FractionMask);
}

// A whole number of magnitude Magnitude, rounded into format F.
template <typename F>
typename F::Word fromWhole(bool Negative, std::uint64_t Magnitude) {
    if (Magnitude == 0) {
        return 0;
    }
    const int Leading = static_cast<int>(std::bit_width(Magnitude)) - 1;  // the highest set bit
    const int Normal = F::FractionBits + ExtraBits;  // where the leading bit belongs
    const std::uint64_t Significand = Leading > Normal
                                          ? shiftRightSticky(Magnitude, Leading - Normal)
                                          : Magnitude << static_cast<unsigned>(Normal - Leading);
    return roundAndPack<F>(Negative, Leading + F::Bias, Significand);
}

template <typename F>
Order compare(typename F::Word Left, typename F::Word Right) {
    if (isNaN<F>(Left) || isNaN<F>(Right)) {
        return Order::Unordered;
    }
    if (isZero<F>(Left) && isZero<F>(Right)) {
        return Order::Equal;
    }
    const bool LeftNegative = (Left & F::SignBit) != 0;
    const bool RightNegative = (Right & F::SignBit) != 0;
    if (LeftNegative != RightNegative) {
        return LeftNegative ? Order::Less : Order::Greater;
    }
    if (Left == Right) {
        return Order::Equal;
    }
    // Same sign: the magnitudes order as their bit patterns do.
    return ((Left < Right) != LeftNegative) ? Order::Less : Order::Greater;
}

// The 128-bit product of two 64-bit numbers.
struct Product {
    std::uint64_t High;
    std::uint64_t Low;
};

// From four 32 by 32 bit products, the only ones the processor makes.
Product multiplyWide(std::uint64_t Left, std::uint64_t Right) {
    const auto LeftLow = static_cast<std::uint32_t>(Left);
    const auto LeftHigh = static_cast<std::uint32_t>(Left >> 32U);
    const auto RightLow = static_cast<std::uint32_t>(Right);
    const auto RightHigh = static_cast<std::uint32_t>(Right >> 32U);
    const std::uint64_t LowLow = std::uint64_t{LeftLow} * RightLow;
    const std::uint64_t LowHigh = std::uint64_t{LeftLow} * RightHigh;
    const std::uint64_t HighLow = std::uint64_t{LeftHigh} * RightLow;
    const std::uint64_t HighHigh = std::uint64_t{LeftHigh} * RightHigh;
    const std::uint64_t Middle =
        (LowLow >> 32U) + static_cast<std::uint32_t>(LowHigh) + static_cast<std::uint32_t>(HighLow);
    return {HighHigh + (LowHigh >> 32U) + (HighLow >> 32U) + (Middle >> 32U),
            static_cast<std::uint32_t>(LowLow) | (Middle << 32U)};
}

// The sum when an operand is a not-a-number, an infinity or a zero; none when
// both are finite and nonzero.
std::optional<DoubleBits> specialSum(DoubleBits Left, DoubleBits Right) {
    if (isNaN<Binary64>(Left) || isNaN<Binary64>(Right)) {
        return (isNaN<Binary64>(Left) ? Left : Right) | Binary64::QuietBit;
    }
    if (isInfinite<Binary64>(Left)) {
        return isInfinite<Binary64>(Right) && Left != Right ? Binary64::DefaultNaN : Left;
    }
    if (isInfinite<Binary64>(Right)) {
        return Right;
    }
    if (isZero<Binary64>(Left) || isZero<Binary64>(Right)) {
        // Two zeros sum to -0 only when both are -0.
        return isZero<Binary64>(Left) ? (isZero<Binary64>(Right) ? Left & Right : Right) : Left;
    }
    return std::nullopt;
}

// Larger's exponent and significand at least Smaller's: the smaller operand
// shifted to the larger's place, with the extra bits below and a sticky bit.
std::uint64_t alignedTo(const Unpacked& Larger, const Unpacked& Smaller) {
    return shiftRightSticky(Smaller.Significand << ExtraBits, Larger.Exponent - Smaller.Exponent);
}

// Operands of one sign: the sum of the magnitudes, carried one place up where
// it overflows the significand.
DoubleBits addMagnitudes(const Unpacked& Larger, const Unpacked& Smaller) {
    std::uint64_t Significand = (Larger.Significand << ExtraBits) + alignedTo(Larger, Smaller);
    int Exponent = Larger.Exponent;
    if ((Significand >> (Binary64::FractionBits + ExtraBits + 1)) != 0) {
        Significand = shiftRightSticky(Significand, 1);
        ++Exponent;
    }
    return roundAndPack<Binary64>(Larger.Negative, Exponent, Significand);
}

// Operands of opposite signs: the difference of the magnitudes, with the
// larger's sign, moved back up to the normal place; an exact zero is +0.
DoubleBits subtractMagnitudes(const Unpacked& Larger, const Unpacked& Smaller) {
    std::uint64_t Significand = (Larger.Significand << ExtraBits) - alignedTo(Larger, Smaller);
    if (Significand == 0) {
        return 0;
    }
    // Up to the normal place, but no lower than the exponent 1 allows.
    int Exponent = Larger.Exponent;
    while ((Significand >> (Binary64::FractionBits + ExtraBits)) == 0 && Exponent > 1) {
        Significand <<= 1U;
        --Exponent;
    }
    return roundAndPack<Binary64>(Larger.Negative, Exponent, Significand);
}

bool isSmaller(const Unpacked& Left, const Unpacked& Right) {
    return Left.Exponent < Right.Exponent ||
           (Left.Exponent == Right.Exponent && Left.Significand < Right.Significand);
}

}  // namespace

DoubleBits addDouble(DoubleBits Left, DoubleBits Right) {
    if (const auto Special = specialSum(Left, Right)) {
        return *Special;
    }
    Unpacked Larger = unpack<Binary64>(Left);
    Unpacked Smaller = unpack<Binary64>(Right);
    if (isSmaller(Larger, Smaller)) {
        std::swap(Larger, Smaller);
    }
    return Larger.Negative == Smaller.Negative ? addMagnitudes(Larger, Smaller)
                                               : subtractMagnitudes(Larger, Smaller);
}

DoubleBits subtractDouble(DoubleBits Left, DoubleBits Right) {
    // A not-a-number keeps its sign: only a number's sign is turned.
    return addDouble(Left, isNaN<Binary64>(Right) ? Right : Right ^ Binary64::SignBit);
}

DoubleBits multiplyDouble(DoubleBits Left, DoubleBits Right) {
    const DoubleBits Sign = (Left ^ Right) & Binary64::SignBit;
    if (isNaN<Binary64>(Left) || isNaN<Binary64>(Right)) {
        return (isNaN<Binary64>(Left) ? Left : Right) | Binary64::QuietBit;
    }
    if (isInfinite<Binary64>(Left) || isInfinite<Binary64>(Right)) {
        return isZero<Binary64>(Left) || isZero<Binary64>(Right) ? Binary64::DefaultNaN
                                                                 : Sign | Binary64::Infinity;
    }
    if (isZero<Binary64>(Left) || isZero<Binary64>(Right)) {
        return Sign;
    }
    const Unpacked First = normalized<Binary64>(unpack<Binary64>(Left));
    const Unpacked Second = normalized<Binary64>(unpack<Binary64>(Right));
    // Both significands lie in [2^52, 2^53); raised by 7 and 8 places, their
    // product lies in [2^119, 2^121), its high half in [2^55, 2^57): the 53
    // bits and the extra three, or one more. The low half is only sticky.
    const Product Wide = multiplyWide(First.Significand << 7U, Second.Significand << 8U);
    std::uint64_t Significand = Wide.High | (Wide.Low != 0 ? 1 : 0);
    int Exponent = First.Exponent + Second.Exponent - Binary64::Bias;
    if ((Significand >> (Binary64::FractionBits + ExtraBits + 1)) != 0) {
        Significand = shiftRightSticky(Significand, 1);
        ++Exponent;
    }
    return roundAndPack<Binary64>(Sign != 0, Exponent, Significand);
}

// In 32-bit halves, the single's sign standing where the double's does.
DoubleBits singleToDouble(SingleBits Value) {
    constexpr int Widening = Binary64::FractionBits - Binary32::FractionBits;  // 29
    constexpr int HighShift = Binary32::FractionBits + Widening - 32;  // 20: the field's place
    constexpr int Rebias = Binary64::Bias - Binary32::Bias;            // 896
    int Field = static_cast<int>(Value >> Binary32::FractionBits) & Binary32::ExponentField;
    std::uint32_t Fraction = Value & Binary32::FractionMask;
    std::uint32_t High = Value & Binary32::SignBit;
    if (Field == Binary32::ExponentField) {  // an infinity, or a not-a-number made quiet
        High |= std::uint32_t{Binary64::Infinity >> 32U} |
                (Fraction != 0 ? std::uint32_t{Binary64::QuietBit >> 32U} : 0);
    } else if (Field != 0 || Fraction != 0) {
        if (Field == 0) {  // below the normal range: its leading bit moved up and dropped
            const int Shift =
                std::countl_zero(Fraction) - (31 - Binary32::FractionBits);  // [1, 23]
            Fraction = (Fraction << static_cast<unsigned>(Shift)) & Binary32::FractionMask;
            Field = 1 - Shift;  // [-22, 0]
        }
        High |= static_cast<std::uint32_t>(Field + Rebias) << HighShift;  // [874, 1150]
    }
    High |= Fraction >> (32 - Widening);
    return (DoubleBits{High} << 32U) | static_cast<std::uint32_t>(Fraction << Widening);
}

SingleBits doubleToSingle(DoubleBits Value) {
    const auto Sign = static_cast<SingleBits>((Value & Binary64::SignBit) >> 32U);
    constexpr int Narrowing = Binary64::FractionBits - Binary32::FractionBits;  // 29
    if (isNaN<Binary64>(Value)) {
        return Sign | Binary32::Infinity | Binary32::QuietBit |
               static_cast<SingleBits>((Value & Binary64::FractionMask) >> Narrowing);
    }
    if (isInfinite<Binary64>(Value)) {
        return Sign | Binary32::Infinity;
    }
    if (isZero<Binary64>(Value)) {
        return Sign;
    }
    const Unpacked Wide = unpack<Binary64>(Value);
    // Below 2^27: the single's 24 bits and the extra three.
    const auto Narrow =
        static_cast<SingleBits>(shiftRightSticky(Wide.Significand, Narrowing - ExtraBits));
    return roundAndPack<Binary32>(Wide.Negative, Wide.Exponent - Binary64::Bias + Binary32::Bias,
                                  Narrow);
}

DoubleBits int32ToDouble(std::int32_t Value) {
    return fromWhole<Binary64>(Value < 0, magnitudeOf(Value));
}

DoubleBits int64ToDouble(std::int64_t Value) {
    return fromWhole<Binary64>(Value < 0, magnitudeOf(Value));
}

// Through the exact double, so that the one rounding is doubleToSingle's.
SingleBits int32ToSingle(std::int32_t Value) {
    return doubleToSingle(int32ToDouble(Value));
}

// The singles' own conversions in 32-bit words: the field read as a power of
// two, the leading bit put back, the fraction shifted to the whole number.
std::int32_t singleToInt32(SingleBits Value) {
    constexpr std::int32_t Indefinite = -2147483647 - 1;
    // The value is in [2^Power, 2^(Power+1)); zeros and values below the
    // normal range come out below 0, infinities and not-a-numbers at 128.
    const int Power =
        static_cast<int>((Value >> Binary32::FractionBits) & Binary32::ExponentField) -
        Binary32::Bias;
    if (Power < 0) {
        return 0;
    }
    if (Power >= 31) {
        return Indefinite;  // -2^31 itself is the indefinite value too
    }
    const std::uint32_t Significand =
        (Value & Binary32::FractionMask) | (1U << Binary32::FractionBits);
    const std::uint32_t Magnitude =
        Power >= Binary32::FractionBits
            ? Significand << static_cast<unsigned>(Power - Binary32::FractionBits)
            : Significand >> static_cast<unsigned>(Binary32::FractionBits - Power);
    return static_cast<std::int32_t>((Value & Binary32::SignBit) != 0 ? 0 - Magnitude : Magnitude);
}

// Rounded in place: the bits below the units' place cleared, and one unit
// added when they were more than half of one, or exactly half of an odd one;
// a carry runs on into the exponent as it should.
SingleBits roundSingleToWhole(SingleBits Value) {
    if (isNaN<Binary32>(Value)) {
        return Value | Binary32::QuietBit;
    }
    constexpr SingleBits One = SingleBits{Binary32::Bias} << Binary32::FractionBits;
    constexpr SingleBits OneHalf = One - (SingleBits{1} << Binary32::FractionBits);
    const int Power =
        static_cast<int>((Value >> Binary32::FractionBits) & Binary32::ExponentField) -
        Binary32::Bias;
    const SingleBits Sign = Value & Binary32::SignBit;
    if (Power >= Binary32::FractionBits) {
        return Value;  // already whole, or an infinity
    }
    if (Power < 0) {  // below one: one above one half, else zero
        return (Value & ~Binary32::SignBit) > OneHalf ? Sign | One : Sign;
    }
    const auto Shift = static_cast<unsigned>(Binary32::FractionBits - Power);  // [1, 23]
    const SingleBits Below = (SingleBits{1} << Shift) - 1;
    const SingleBits Rest = Value & Below;
    const SingleBits Half = SingleBits{1} << (Shift - 1);
    const SingleBits Significand =
        (Value & Binary32::FractionMask) | (SingleBits{1} << Binary32::FractionBits);
    const bool Odd = ((Significand >> Shift) & 1U) != 0;  // the units' bit
    SingleBits Whole = Value & ~Below;
    if (Rest > Half || (Rest == Half && Odd)) {
        Whole += SingleBits{1} << Shift;
    }
    return Whole;
}

Order compareDoubles(DoubleBits Left, DoubleBits Right) {
    return compare<Binary64>(Left, Right);
}

Order compareSingles(SingleBits Left, SingleBits Right) {
    return compare<Binary32>(Left, Right);
}

}  // namespace kalendo::softfloat
