// What the compiler calls in a program for an 80386 without a floating-point
// unit: the floating-point operations, 64-bit division and the few C library
// functions that code generation and the standard headers expect. The names and
// calling conventions are the compiler's own.

#include "SoftFloat.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace {

using namespace kalendo::softfloat;

// The bit pattern is carried over unchanged, with no conversion and no floating-point operation,
// so the work behind the entry points below is done on integers and does not call back into them.
DoubleBits bitsOf(double Value) {
    return std::bit_cast<DoubleBits>(Value);
}

SingleBits bitsOf(float Value) {
    return std::bit_cast<SingleBits>(Value);
}

double doubleOf(DoubleBits Bits) {
    return std::bit_cast<double>(Bits);
}

float singleOf(SingleBits Bits) {
    return std::bit_cast<float>(Bits);
}

// Overloaded for double and float so that orderValue, a template, picks the comparison of the
// right format from its argument type alone.
Order orderOf(double Left, double Right) {
    return compareDoubles(bitsOf(Left), bitsOf(Right));
}

Order orderOf(float Left, float Right) {
    return compareSingles(bitsOf(Left), bitsOf(Right));
}

// A comparison's result as the compiler reads it: below, at or above zero,
// with Unordered standing for a not-a-number on either side.
template <typename Value>
int orderValue(Value Left, Value Right, int Unordered) {
    const Order Outcome = orderOf(Left, Right);
    // The enumerator's own number is the answer, so the values of Less, Equal and Greater must
    // keep their signs, and none of them may be 2, which the unordered test passes as its marker.
    return Outcome == Order::Unordered ? Unordered : static_cast<int>(Outcome);
}

// Long division, one bit at a time; Divisor is not zero.
std::uint64_t divideWide(std::uint64_t Dividend, std::uint64_t Divisor, std::uint64_t* Remainder) {
    // The 64-bit / and % operators are avoided here, since on this processor the compiler turns
    // them into calls to the very functions built on this one.
    std::uint64_t Quotient = 0;
    std::uint64_t Rest = 0;
    for (int Bit = 63; Bit >= 0; --Bit) {
        // Brings down the next bit of Dividend. Before the last step Rest is at most the
        // dividend's upper 63 bits, so the shift loses nothing even for a divisor above 2^63. For
        // 7 / 2 the last three steps make Rest 1, 3 and 3, leaving quotient 3 and remainder 1.
        Rest = (Rest << 1U) | ((Dividend >> static_cast<unsigned>(Bit)) & 1U);
        if (Rest >= Divisor) {
            Rest -= Divisor;
            Quotient |= std::uint64_t{1} << static_cast<unsigned>(Bit);
        }
    }
    // Null when the caller wants the quotient alone, as __udivdi3 does.
    if (Remainder != nullptr) {
        *Remainder = Rest;
    }
    return Quotient;
}

}  // namespace

// NOLINTBEGIN: the compiler's names
extern "C" {

double __adddf3(double Left, double Right) {
    return doubleOf(addDouble(bitsOf(Left), bitsOf(Right)));
}
double __subdf3(double Left, double Right) {
    return doubleOf(subtractDouble(bitsOf(Left), bitsOf(Right)));
}
double __muldf3(double Left, double Right) {
    return doubleOf(multiplyDouble(bitsOf(Left), bitsOf(Right)));
}
double __extendsfdf2(float Value) {
    return doubleOf(singleToDouble(bitsOf(Value)));
}
// Rounds to nearest, ties to even; a value too large for a float becomes an infinity of the same
// sign.
float __truncdfsf2(double Value) {
    return singleOf(doubleToSingle(bitsOf(Value)));
}
double __floatsidf(std::int32_t Value) {
    return doubleOf(int32ToDouble(Value));
}
// Exact up to a magnitude of 2^53; beyond that it may round, as 2^53 + 1 does to 2^53.
double __floatdidf(std::int64_t Value) {
    return doubleOf(int64ToDouble(Value));
}
float __floatsisf(std::int32_t Value) {
    return singleOf(int32ToSingle(Value));
}
// Drops the fraction, so -2.75 gives -2. A not-a-number, an infinity or a value out of range gives
// -2^31.
std::int32_t __fixsfsi(float Value) {
    return singleToInt32(bitsOf(Value));
}

// The compiler's seven comparisons of one format, Suffix ending their names
// (df2 for double, sf2 for float): equality answers 0 for equal values; a
// not-a-number on either side answers unequal, above for the tests of less and
// below for those of greater, and 1 to the test of unordered.
#define KALENDO_COMPARISONS(Value, Suffix)                                                         \
    int __eq##Suffix(Value Left, Value Right) {                                                    \
        return orderValue(Left, Right, 1) != 0;                                                    \
    }                                                                                              \
    int __ne##Suffix(Value Left, Value Right) {                                                    \
        return __eq##Suffix(Left, Right);                                                          \
    }                                                                                              \
    int __lt##Suffix(Value Left, Value Right) {                                                    \
        return orderValue(Left, Right, 1);                                                         \
    }                                                                                              \
    int __le##Suffix(Value Left, Value Right) {                                                    \
        return orderValue(Left, Right, 1);                                                         \
    }                                                                                              \
    int __gt##Suffix(Value Left, Value Right) {                                                    \
        return orderValue(Left, Right, -1);                                                        \
    }                                                                                              \
    int __ge##Suffix(Value Left, Value Right) {                                                    \
        return orderValue(Left, Right, -1);                                                        \
    }                                                                                              \
    int __unord##Suffix(Value Left, Value Right) {                                                 \
        return orderValue(Left, Right, 2) == 2;                                                    \
    }
// The answers for a not-a-number make every ordered test fail: for 1.0 <= NaN the compiler checks
// that __ledf2 is at most 0, and it returns 1.
KALENDO_COMPARISONS(double, df2)
KALENDO_COMPARISONS(float, sf2)
#undef KALENDO_COMPARISONS

float nearbyintf(float Value) {
    return singleOf(roundSingleToWhole(bitsOf(Value)));
}
double fabs(double Value) {
    // Clearing bit 63 alone also turns -0 into +0 and leaves a not-a-number's payload as it was.
    return doubleOf(bitsOf(Value) & ~(DoubleBits{1} << 63U));
}

std::uint64_t __udivdi3(std::uint64_t Dividend, std::uint64_t Divisor) {
    return divideWide(Dividend, Divisor, nullptr);
}
std::uint64_t __umoddi3(std::uint64_t Dividend, std::uint64_t Divisor) {
    std::uint64_t Remainder = 0;
    divideWide(Dividend, Divisor, &Remainder);
    return Remainder;
}
std::uint64_t __udivmoddi4(std::uint64_t Dividend, std::uint64_t Divisor,
                           std::uint64_t* Remainder) {
    return divideWide(Dividend, Divisor, Remainder);
}
std::int64_t __divdi3(std::int64_t Dividend, std::int64_t Divisor) {
    const std::uint64_t Quotient = divideWide(magnitudeOf(Dividend), magnitudeOf(Divisor), nullptr);
    // The quotient is negative when just one operand is, and truncates toward zero: -7 / 2 gives
    // -3. Negating in unsigned arithmetic avoids signed overflow.
    return static_cast<std::int64_t>((Dividend < 0) != (Divisor < 0) ? 0 - Quotient : Quotient);
}
std::int64_t __moddi3(std::int64_t Dividend, std::int64_t Divisor) {
    std::uint64_t Remainder = 0;
    divideWide(magnitudeOf(Dividend), magnitudeOf(Divisor), &Remainder);
    // The remainder takes the dividend's sign whatever the divisor's, so that quotient times
    // divisor plus remainder restores the dividend: -7 % 2 is -1, 7 % -2 is 1.
    return static_cast<std::int64_t>(Dividend < 0 ? 0 - Remainder : Remainder);
}

void* memcpy(void* Target, const void* Source, std::size_t Count) {
    auto* To = static_cast<unsigned char*>(Target);
    const auto* From = static_cast<const unsigned char*>(Source);
    while (Count-- > 0) {
        *To++ = *From++;
    }
    return Target;
}
void* memmove(void* Target, const void* Source, std::size_t Count) {
    auto* To = static_cast<unsigned char*>(Target);
    const auto* From = static_cast<const unsigned char*>(Source);
    // The direction protects overlapping areas: a target below the source is filled from the
    // front, any other from the back, so each source byte is read before it is overwritten.
    if (To < From) {
        while (Count-- > 0) {
            *To++ = *From++;
        }
    } else {
        while (Count-- > 0) {
            // Count has already been lowered by the loop test, so the first byte moved is the last
            // one. Moving "abc" up one place copies c, b, a; from the front it would give "aaa".
            To[Count] = From[Count];
        }
    }
    return Target;
}
void* memset(void* Target, int Byte, std::size_t Count) {
    auto* To = static_cast<unsigned char*>(Target);
    while (Count-- > 0) {
        *To++ = static_cast<unsigned char>(Byte);
    }
    return Target;
}
int memcmp(const void* Left, const void* Right, std::size_t Count) {
    const auto* First = static_cast<const unsigned char*>(Left);
    const auto* Second = static_cast<const unsigned char*>(Right);
    for (; Count > 0; --Count, ++First, ++Second) {
        // Bytes compare as unsigned, so 0x80 ranks above 0x7F; the first difference decides.
        if (*First != *Second) {
            return *First < *Second ? -1 : 1;
        }
    }
    return 0;
}
std::size_t strlen(const char* Text) {
    std::size_t Length = 0;
    while (Text[Length] != '\0') {
        ++Length;
    }
    return Length;
}

}  // extern "C"
// NOLINTEND
