// Number to text, from the exact value: its decimal digits are computed with
// integers, rounded to 16 digits, then to 7 with a half going up, then laid out.

#include "NumberToText.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace kalendo {
namespace {

constexpr int FractionBits = 23;
constexpr std::uint32_t FractionMask = (1U << FractionBits) - 1;
constexpr std::uint32_t ExponentMask = 0xFF;
constexpr std::uint32_t QuietBit = 1U << (FractionBits - 1);
constexpr int ExponentBias = 127;
constexpr int DenormalExponent = 1 - ExponentBias - FractionBits;  // -149: 2^-149 is the last bit

constexpr int RoundedDigits = 16;  // the first rounding
constexpr int ShownDigits = 7;     // the second, and the most a text shows
constexpr int FixedLimit = 7;      // fixed notation keeps 7 places before and after the point

// Bodies of the values that are not numbers or not finite.
constexpr std::string_view InfinityBody = "1.#INF";
constexpr std::string_view IndefiniteBody = "1.#IND";
constexpr std::string_view QuietBody = "1.#QNAN";
constexpr std::string_view SignallingBody = "1.#SNAN";

// Step: the exact value as an integer, up to 2^24 × 5^149 < 2^370.
class WideNumber {
public:
    explicit WideNumber(std::uint32_t Value) : Limbs{Value}, Used(1) {}

    void shiftLeft(int Bits) {
        for (; Bits >= LimbBits; Bits -= LimbBits) {
            multiplySmall(1U << (LimbBits - 1));
            multiplySmall(2);
        }
        multiplySmall(1U << Bits);
    }

    void multiplySmall(std::uint32_t Factor) {
        std::uint64_t Carry = 0;
        for (std::size_t Index = 0; Index < Used; ++Index) {
            const std::uint64_t Product = std::uint64_t{Limbs[Index]} * Factor + Carry;
            Limbs[Index] = static_cast<std::uint32_t>(Product);
            Carry = Product >> LimbBits;
        }
        if (Carry != 0) {
            Limbs[Used++] = static_cast<std::uint32_t>(Carry);
        }
    }

    // Divides in place; returns the remainder.
    std::uint32_t divideSmall(std::uint32_t Divisor) {
        std::uint64_t Remainder = 0;
        for (std::size_t Index = Used; Index-- > 0;) {
            const std::uint64_t Part = (Remainder << LimbBits) | Limbs[Index];
            Limbs[Index] = static_cast<std::uint32_t>(Part / Divisor);
            Remainder = Part % Divisor;
        }
        while (Used > 1 && Limbs[Used - 1] == 0) {
            --Used;
        }
        return static_cast<std::uint32_t>(Remainder);
    }

    [[nodiscard]] bool isZero() const { return Used == 1 && Limbs[0] == 0; }

private:
    static constexpr int LimbBits = 32;
    std::array<std::uint32_t, 12> Limbs;
    std::size_t Used;
};

// Step: digits D1 D2 … with the value equal to 0.D1D2… × 10^Exponent.
struct DecimalDigits {
    std::array<char, RoundedDigits + 1> Digits;  // '0' to '9'; unused places hold '0'
    int Count;                                   // significant digits kept, 1 to 17
    int Exponent;
};

constexpr std::uint32_t ChunkBase = 1'000'000'000;  // nine decimal digits a chunk
constexpr int ChunkDigits = 9;
constexpr std::uint32_t LargestPowerOfFive = 1'220'703'125;  // 5^13, the largest in 32 bits
constexpr int LargestFivesExponent = 13;

// The first 17 decimal digits of Significand × 2^BinaryExponent, truncated, and its
// decimal exponent. Significand is not zero.
DecimalDigits exactDigits(std::uint32_t Significand, int BinaryExponent) {
    WideNumber Number(Significand);
    int Scale = 0;  // the value is Number × 10^Scale
    if (BinaryExponent >= 0) {
        Number.shiftLeft(BinaryExponent);
    } else {
        // m × 2^-k = m × 5^k × 10^-k
        for (int Left = -BinaryExponent; Left > 0; Left -= LargestFivesExponent) {
            std::uint32_t Power = LargestPowerOfFive;
            for (int Fives = Left; Fives < LargestFivesExponent; ++Fives) {
                Power /= 5;
            }
            Number.multiplySmall(Power);
        }
        Scale = BinaryExponent;
    }
    std::array<std::uint32_t, 13> Chunks{};  // least significant first; 112 digits at most
    std::size_t ChunkCount = 0;
    do {
        Chunks[ChunkCount++] = Number.divideSmall(ChunkBase);
    } while (!Number.isZero());

    // The leading chunk has no leading zeros; every other chunk has nine digits.
    int LeadingLength = 1;
    for (std::uint32_t Power = 10; LeadingLength < ChunkDigits && Chunks[ChunkCount - 1] >= Power;
         Power *= 10) {
        ++LeadingLength;
    }
    DecimalDigits Result{};
    Result.Digits.fill('0');
    Result.Exponent = LeadingLength + ChunkDigits * static_cast<int>(ChunkCount - 1) + Scale;
    int Place = 0;
    for (std::size_t Chunk = ChunkCount; Chunk-- > 0 && Place < RoundedDigits + 1;) {
        const int Length = Chunk == ChunkCount - 1 ? LeadingLength : ChunkDigits;
        std::array<char, ChunkDigits> Text{};
        std::uint32_t Value = Chunks[Chunk];
        for (int Digit = Length; Digit-- > 0; Value /= 10) {
            Text[static_cast<std::size_t>(Digit)] = static_cast<char>('0' + Value % 10);
        }
        for (int Digit = 0; Digit < Length && Place < RoundedDigits + 1; ++Digit) {
            Result.Digits[static_cast<std::size_t>(Place++)] =
                Text[static_cast<std::size_t>(Digit)];
        }
    }
    Result.Count = Place;
    return Result;
}

// Rounds to Keep digits by the digit after them: 5 or more goes up. A carry past
// the first digit leaves the single digit 1 and raises the exponent.
void roundAt(DecimalDigits& Number, int Keep) {
    const bool Up = Number.Count > Keep && Number.Digits[static_cast<std::size_t>(Keep)] >= '5';
    Number.Count = std::min(Number.Count, Keep);
    for (std::size_t Place = static_cast<std::size_t>(Keep); Place < Number.Digits.size();
         ++Place) {
        Number.Digits[Place] = '0';
    }
    if (Up) {
        int Place = Keep - 1;
        while (Place >= 0 && Number.Digits[static_cast<std::size_t>(Place)] == '9') {
            Number.Digits[static_cast<std::size_t>(Place--)] = '0';
        }
        if (Place < 0) {
            Number.Digits[0] = '1';
            Number.Count = 1;
            ++Number.Exponent;
        } else {
            ++Number.Digits[static_cast<std::size_t>(Place)];
        }
    }
    while (Number.Count > 1 && Number.Digits[static_cast<std::size_t>(Number.Count - 1)] == '0') {
        --Number.Count;
    }
}

class TextWriter {
public:
    explicit TextWriter(std::span<char, NumberTextCapacity> Buffer) : Buffer(Buffer) {}
    void put(char Byte) { Buffer[Length++] = Byte; }
    void put(std::string_view Text) {
        for (const char Byte : Text) {
            put(Byte);
        }
    }
    void putZeros(int Count) {
        for (int Zero = 0; Zero < Count; ++Zero) {
            put('0');
        }
    }
    [[nodiscard]] std::size_t length() const { return Length; }

private:
    std::span<char, NumberTextCapacity> Buffer;
    std::size_t Length = 0;
};

// Step: the body in fixed or exponent notation.
void writeBody(const DecimalDigits& Number, TextWriter& Text) {
    const int Count = Number.Count;
    const int Exponent = Number.Exponent;
    const std::string_view Digits(Number.Digits.data(), static_cast<std::size_t>(Count));
    if (Exponent <= FixedLimit && Exponent - Count >= -FixedLimit) {
        if (Exponent >= Count) {
            Text.put(Digits);
            Text.putZeros(Exponent - Count);
        } else if (Exponent > 0) {
            Text.put(Digits.substr(0, static_cast<std::size_t>(Exponent)));
            Text.put('.');
            Text.put(Digits.substr(static_cast<std::size_t>(Exponent)));
        } else {
            Text.put('.');
            Text.putZeros(-Exponent);
            Text.put(Digits);
        }
        return;
    }
    Text.put(Digits[0]);
    if (Count > 1) {
        Text.put('.');
        Text.put(Digits.substr(1));
    }
    const int Power = Exponent - 1;  // below 46 in magnitude: two digits always do
    const int PowerMagnitude = Power < 0 ? -Power : Power;
    Text.put('E');
    Text.put(Power < 0 ? '-' : '+');
    Text.put(static_cast<char>('0' + PowerMagnitude / 10));
    Text.put(static_cast<char>('0' + PowerMagnitude % 10));
}

// Whole numbers below 10^7 are their own seven digits, exactly.
constexpr std::uint64_t SmallWholeLimit = 10'000'000;

void writeSmallWhole(std::uint64_t Value, TextWriter& Text) {
    std::array<char, ShownDigits> Digits{};
    std::size_t Count = 0;
    do {
        Digits[Count++] = static_cast<char>('0' + Value % 10);
        Value /= 10;
    } while (Value != 0);
    while (Count > 0) {
        Text.put(Digits[--Count]);
    }
}

std::string_view notFiniteBody(bool Negative, std::uint32_t Fraction) {
    if (Fraction == 0) {
        return InfinityBody;
    }
    if (Negative && Fraction == QuietBit) {
        return IndefiniteBody;
    }
    return (Fraction & QuietBit) != 0 ? QuietBody : SignallingBody;
}

}  // namespace

std::size_t numberToText(WorkingValue Value, std::span<char, NumberTextCapacity> Buffer) {
    // Step: decode.
    const auto Bits = std::bit_cast<std::uint32_t>(Value);
    const bool Negative = (Bits >> 31U) != 0;
    const std::uint32_t ExponentField = (Bits >> FractionBits) & ExponentMask;
    const std::uint32_t Fraction = Bits & FractionMask;
    const bool Zero = ExponentField == 0 && Fraction == 0;

    TextWriter Text(Buffer);
    Text.put(Negative && !Zero ? '-' : ' ');
    if (Zero) {
        Text.put('0');
        return Text.length();
    }
    if (ExponentField == ExponentMask) {
        Text.put(notFiniteBody(Negative, Fraction));
        return Text.length();
    }
    std::uint32_t Significand = ExponentField == 0 ? Fraction : Fraction | (1U << FractionBits);
    int BinaryExponent =
        DenormalExponent + static_cast<int>(ExponentField == 0 ? 0 : ExponentField - 1);
    // Whole numbers then need no division. The significand is not zero here: [0, 23] zeros.
    const auto TrailingZeros = static_cast<unsigned>(std::countr_zero(Significand));
    Significand >>= TrailingZeros;
    BinaryExponent += static_cast<int>(TrailingZeros);

    // Step: a small whole number needs no rounding at all.
    if (BinaryExponent >= 0 && BinaryExponent <= FractionBits &&
        (std::uint64_t{Significand} << static_cast<unsigned>(BinaryExponent)) < SmallWholeLimit) {
        writeSmallWhole(std::uint64_t{Significand} << static_cast<unsigned>(BinaryExponent), Text);
        return Text.length();
    }

    // Step: decimal digits, rounded twice.
    DecimalDigits Number = exactDigits(Significand, BinaryExponent);
    roundAt(Number, RoundedDigits);
    roundAt(Number, ShownDigits);

    // Step: text.
    writeBody(Number, Text);
    return Text.length();
}

}  // namespace kalendo
