// Number to text, from the exact value. The program itself converts only whole
// numbers below 10^7, which take the short path; the general path makes the
// conversion a run-time service that is exact for every single-precision value,
// checked against an independent computation on all 2^32 bit patterns
// (verify-number-text, built with the tests).

#include "NumberToText.hpp"

#include "base/FloatFormat.hpp"
#include "base/TextWriter.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace kalendo {
namespace {

constexpr int FractionBits = Binary32::FractionBits;
constexpr std::uint32_t ExponentMask = Binary32::ExponentField;      // all ones: not finite
constexpr int DenormalExponent = 1 - Binary32::Bias - FractionBits;  // -149: 2^-149 is the last bit

constexpr std::size_t RoundedDigits = 16;  // the first rounding
constexpr std::size_t ShownDigits = 7;     // the second, and the most a text shows
constexpr int FixedLimit = 7;  // fixed notation keeps 7 places before and after the point
constexpr std::uint32_t SmallWholeLimit =
    10'000'000;  // whole numbers below it are their own 7 digits

// Bodies of the values that are not numbers or not finite.
constexpr std::string_view ZeroBody = "0";
constexpr std::string_view InfinityBody = "1.#INF";
constexpr std::string_view IndefiniteBody = "1.#IND";
constexpr std::string_view QuietBody = "1.#QNAN";
constexpr std::string_view SignallingBody = "1.#SNAN";

// 5^0 to 5^6, the largest power of five in 16 bits.
constexpr std::array<std::uint16_t, 7> PowersOfFive{1, 5, 25, 125, 625, 3125, 15625};

// Decimal digits of Value, at least MinimumDigits (up to 10) of them with leading zeros;
// false when they do not fit.
bool writeDecimal(TextWriter& Text, std::uint32_t Value, std::size_t MinimumDigits) {
    std::array<char, 10> Digits{};  // 2^32 has ten
    std::size_t First = Digits.size();
    do {
        Digits[--First] = static_cast<char>('0' + Value % 10);
        Value /= 10;
    } while (Value != 0 || Digits.size() - First < MinimumDigits);
    return Text.append(std::string_view(&Digits[First], Digits.size() - First));
}

// Step: decode. A finite value other than zero is Significand × 2^BinaryExponent,
// with the significand's trailing zero bits moved into the exponent.
enum class Kind : std::uint8_t { Zero, Finite, NotFinite };

struct Decoded {
    bool Negative;
    Kind Class;
    std::uint32_t Significand;  // odd for a finite value; the fraction field otherwise
    int BinaryExponent;         // [-149, 127]
};

Decoded decode(std::uint32_t Bits) {
    const bool Negative = (Bits >> 31U) != 0;
    const std::uint32_t ExponentField = (Bits >> FractionBits) & ExponentMask;
    const std::uint32_t Fraction = Bits & Binary32::FractionMask;
    if (ExponentField == ExponentMask) {
        return {Negative, Kind::NotFinite, Fraction, 0};
    }
    if (ExponentField == 0 && Fraction == 0) {
        return {Negative, Kind::Zero, 0, 0};
    }
    const std::uint32_t Significand =
        ExponentField == 0 ? Fraction : Fraction | (1U << FractionBits);
    const int TrailingZeros = std::countr_zero(Significand);  // [0, 23]
    return {Negative, Kind::Finite, Significand >> static_cast<unsigned>(TrailingZeros),
            DenormalExponent + static_cast<int>(ExponentField == 0 ? 0 : ExponentField - 1) +
                TrailingZeros};
}

// Step: the exact value as an integer: up to 2^24 × 5^149 < 2^370, in 16-bit
// limbs, so that every product and every step of a division fits 32 bits.
class WideNumber {
public:
    explicit WideNumber(std::uint32_t Value)
        : Limbs{static_cast<std::uint16_t>(Value), static_cast<std::uint16_t>(Value >> LimbBits)},
          Used(Value >> LimbBits != 0 ? 2 : 1) {}

    // Factor is at most 2^16.
    void multiply(std::uint32_t Factor) {
        std::uint32_t Carry = 0;
        for (std::size_t Index = 0; Index < Used; ++Index) {
            const std::uint32_t Product = Limbs[Index] * Factor + Carry;
            Limbs[Index] = static_cast<std::uint16_t>(Product);
            Carry = Product >> LimbBits;
        }
        if (Carry != 0) {
            Limbs[Used++] = static_cast<std::uint16_t>(Carry);
        }
    }

    // Divides in place by a Divisor of at most 2^16; returns the remainder.
    std::uint32_t divide(std::uint32_t Divisor) {
        std::uint32_t Remainder = 0;
        for (std::size_t Index = Used; Index-- > 0;) {
            const std::uint32_t Part = (Remainder << LimbBits) | Limbs[Index];
            Limbs[Index] = static_cast<std::uint16_t>(Part / Divisor);
            Remainder = Part % Divisor;
        }
        while (Used > 1 && Limbs[Used - 1] == 0) {
            --Used;
        }
        return Remainder;
    }

    [[nodiscard]] bool isZero() const { return Used == 1 && Limbs[0] == 0; }

private:
    static constexpr int LimbBits = 16;
    std::array<std::uint16_t, 24> Limbs{};
    std::size_t Used;
};

// The exact value Significand × 2^BinaryExponent as Number × 10^Scale.
struct ScaledInteger {
    WideNumber Number;
    int Scale;
};

ScaledInteger exactInteger(std::uint32_t Significand, int BinaryExponent) {
    ScaledInteger Exact{WideNumber(Significand), 0};
    if (BinaryExponent >= 0) {
        for (int Bits = BinaryExponent; Bits > 0; Bits -= 16) {
            Exact.Number.multiply(1U << static_cast<unsigned>(std::min(Bits, 16)));
        }
        return Exact;
    }
    // m × 2^-k = m × 5^k × 10^-k
    for (int Fives = -BinaryExponent; Fives > 0; Fives -= 6) {
        Exact.Number.multiply(PowersOfFive[static_cast<std::size_t>(std::min(Fives, 6))]);
    }
    Exact.Scale = BinaryExponent;
    return Exact;
}

// Step: decimal digits D1 D2 … Dn, with the value equal to 0.D1D2…Dn × 10^Exponent.
constexpr std::size_t ChunkDigits = 4;
constexpr std::uint32_t ChunkBase = 10'000;
constexpr std::size_t MostChunks = 28;  // 2^370 has 112 digits

struct DecimalDigits {
    std::array<char, RoundedDigits + 2 * ChunkDigits> Digits;  // '0' to '9'
    std::size_t Count;                                         // digits in use, from the first
    int Exponent;
};

// The digits stop at the first chunk that ends past the sixteenth, at most
// one chunk later: the rounding reads no further than the digit after the
// sixteenth.
static_assert(RoundedDigits + ChunkDigits <= std::tuple_size_v<decltype(DecimalDigits::Digits)>,
              "the digits hold every chunk written");

DecimalDigits decimalDigits(ScaledInteger Exact) {
    std::array<std::uint16_t, MostChunks> Chunks{};  // least significant first
    std::size_t ChunkCount = 0;
    do {
        Chunks[ChunkCount++] = static_cast<std::uint16_t>(Exact.Number.divide(ChunkBase));
    } while (!Exact.Number.isZero());

    DecimalDigits Result{};
    TextWriter Writer(Result.Digits);
    // The leading chunk has no leading zeros. Every chunk fits, as asserted above.
    (void)writeDecimal(Writer, Chunks[ChunkCount - 1], 1);
    Result.Exponent =
        static_cast<int>(Writer.text().size() + ChunkDigits * (ChunkCount - 1)) + Exact.Scale;
    for (std::size_t Chunk = ChunkCount - 1;
         Chunk-- > 0 && Writer.text().size() <= RoundedDigits;) {
        (void)writeDecimal(Writer, Chunks[Chunk], ChunkDigits);
    }
    Result.Count = Writer.text().size();
    return Result;
}

// Step: rounding. Keeps Keep digits, going up when the next digit is 5 or more;
// a carry past the first digit leaves the single digit 1 and raises the
// exponent. Trailing zeros are dropped.
void roundAt(DecimalDigits& Number, std::size_t Keep) {
    const bool Up = Number.Count > Keep && Number.Digits[Keep] >= '5';
    Number.Count = std::min(Number.Count, Keep);
    if (Up) {
        std::size_t Place = Number.Count;
        while (Place > 0 && Number.Digits[Place - 1] == '9') {
            --Place;
        }
        if (Place == 0) {
            Number.Digits[0] = '1';
            Number.Count = 1;
            ++Number.Exponent;
        } else {
            ++Number.Digits[Place - 1];
            Number.Count = Place;
        }
    }
    while (Number.Count > 1 && Number.Digits[Number.Count - 1] == '0') {
        --Number.Count;
    }
}

// Step: layout of the body, in fixed notation while the digits stand within 7
// places of the point on either side, else in exponent notation.
bool writeZeros(TextWriter& Text, int Count) {
    bool Fits = true;
    for (int Zero = 0; Zero < Count; ++Zero) {
        Fits = Fits && Text.append('0');
    }
    return Fits;
}

// Fixed notation: the point placed by the exponent, zeros filling up to it.
bool writeFixed(TextWriter& Text, std::string_view Digits, int Exponent) {
    const auto Count = static_cast<int>(Digits.size());
    if (Exponent >= Count) {
        return Text.append(Digits) && writeZeros(Text, Exponent - Count);
    }
    if (Exponent > 0) {
        return Text.append(Digits.substr(0, static_cast<std::size_t>(Exponent))) &&
               Text.append('.') && Text.append(Digits.substr(static_cast<std::size_t>(Exponent)));
    }
    return Text.append('.') && writeZeros(Text, -Exponent) && Text.append(Digits);
}

// Exponent notation: one digit before the point, the power in two digits.
bool writeExponent(TextWriter& Text, std::string_view Digits, int Exponent) {
    const int Power = Exponent - 1;  // below 46 in magnitude: two digits always do
    return Text.append(Digits[0]) &&
           (Digits.size() == 1 || (Text.append('.') && Text.append(Digits.substr(1)))) &&
           Text.append('E') && Text.append(Power < 0 ? '-' : '+') &&
           writeDecimal(Text, static_cast<std::uint32_t>(Power < 0 ? -Power : Power), 2);
}

bool writeBody(TextWriter& Text, const DecimalDigits& Number) {
    const std::string_view Digits(Number.Digits.data(), Number.Count);
    const bool Fixed = Number.Exponent <= FixedLimit &&
                       Number.Exponent - static_cast<int>(Number.Count) >= -FixedLimit;
    return Fixed ? writeFixed(Text, Digits, Number.Exponent)
                 : writeExponent(Text, Digits, Number.Exponent);
}

std::string_view notFiniteBody(const Decoded& Value) {
    if (Value.Significand == 0) {
        return InfinityBody;
    }
    if (Value.Negative && Value.Significand == Binary32::QuietBit) {
        return IndefiniteBody;
    }
    return (Value.Significand & Binary32::QuietBit) != 0 ? QuietBody : SignallingBody;
}

// A whole number below 10^7, which is its own seven digits; none otherwise.
bool isSmallWhole(const Decoded& Value) {
    return Value.BinaryExponent >= 0 && Value.BinaryExponent <= FractionBits &&
           (std::uint64_t{Value.Significand} << static_cast<unsigned>(Value.BinaryExponent)) <
               SmallWholeLimit;
}

// The longest texts: in exponent notation a sign, seven digits, the point and
// "E+dd"; in fixed notation a sign, the point and seven places, or seven
// digits and the point; the names of the values that are not finite.
static_assert(1 + ShownDigits + std::string_view(".E+00").size() <= NumberTextCapacity,
              "the buffer holds the longest text in exponent notation");
static_assert(1 + 1 + std::max<std::size_t>(FixedLimit, ShownDigits) <= NumberTextCapacity,
              "the buffer holds the longest text in fixed notation");
static_assert(1 + std::max({InfinityBody.size(), IndefiniteBody.size(), QuietBody.size(),
                            SignallingBody.size()}) <=
                  NumberTextCapacity,
              "the buffer holds the longest name of a value that is not finite");

}  // namespace

// Every text fits the buffer, as asserted above: no append is refused.
std::size_t bitsToText(std::uint32_t Bits, std::span<char, NumberTextCapacity> Buffer) {
    const Decoded Number = decode(Bits);
    TextWriter Text(Buffer);
    (void)Text.append(Number.Negative && Number.Class != Kind::Zero ? '-' : ' ');
    switch (Number.Class) {
    case Kind::Zero:
        (void)Text.append(ZeroBody);
        break;
    case Kind::NotFinite:
        (void)Text.append(notFiniteBody(Number));
        break;
    case Kind::Finite:
        if (isSmallWhole(Number)) {
            (void)writeDecimal(
                Text, Number.Significand << static_cast<unsigned>(Number.BinaryExponent), 1);
            break;
        }
        // Rounded to 16 digits and then to 7, as the conversion always has: a
        // value whose eighth digit is 4 followed by nines rounds up twice. The
        // short path above gives the same text, since neither rounding changes
        // a whole number of seven digits.
        DecimalDigits Decimal =
            decimalDigits(exactInteger(Number.Significand, Number.BinaryExponent));
        roundAt(Decimal, RoundedDigits);
        roundAt(Decimal, ShownDigits);
        (void)writeBody(Text, Decimal);
        break;
    }
    return Text.text().size();
}

}  // namespace kalendo
