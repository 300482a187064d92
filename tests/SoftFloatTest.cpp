// The integer floating point of the MS-DOS build against this machine's own
// floating-point unit and C library: random bit patterns, patterns near every
// edge, and the values the program computes with. Not-a-number results are
// compared as such, not by their payload. The sums, differences and products
// are taken from the C library's fused multiply-add, which rounds once on every
// machine, where the x87 would round A * B twice: to its own 64 bits, then to 53.

#include "platform/dos/freestanding/SoftFloat.hpp"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

// The compiler's helpers, as the MS-DOS build's generated code calls them.
// NOLINTBEGIN: the compiler's names
extern "C" {
double __adddf3(double Left, double Right);
double __subdf3(double Left, double Right);
double __muldf3(double Left, double Right);
double __extendsfdf2(float Value);
float __truncdfsf2(double Value);
double __floatsidf(std::int32_t Value);
double __floatdidf(std::int64_t Value);
float __floatsisf(std::int32_t Value);
std::int32_t __fixsfsi(float Value);
int __eqdf2(double Left, double Right);
int __nedf2(double Left, double Right);
int __ltdf2(double Left, double Right);
int __ledf2(double Left, double Right);
int __gtdf2(double Left, double Right);
int __gedf2(double Left, double Right);
int __unorddf2(double Left, double Right);
int __eqsf2(float Left, float Right);
int __nesf2(float Left, float Right);
int __ltsf2(float Left, float Right);
int __lesf2(float Left, float Right);
int __gtsf2(float Left, float Right);
int __gesf2(float Left, float Right);
int __unordsf2(float Left, float Right);
}
// NOLINTEND

namespace kalendo::testing {
namespace {

using softfloat::DoubleBits;
using softfloat::Order;
using softfloat::SingleBits;

bool sameDouble(DoubleBits Got, double Wanted) {
    return std::isnan(Wanted) ? std::isnan(std::bit_cast<double>(Got))
                              : Got == std::bit_cast<DoubleBits>(Wanted);
}

bool sameSingle(SingleBits Got, float Wanted) {
    return std::isnan(Wanted) ? std::isnan(std::bit_cast<float>(Got))
                              : Got == std::bit_cast<SingleBits>(Wanted);
}

// Random patterns, biased towards exponents close to each other so that sums
// cancel and round, with the edges of every class mixed in.
std::vector<DoubleBits> doublePatterns() {
    std::vector<DoubleBits> Patterns{0,
                                     0x8000'0000'0000'0000,
                                     1,
                                     0x000F'FFFF'FFFF'FFFF,
                                     0x0010'0000'0000'0000,
                                     0x3FF0'0000'0000'0000,
                                     0x3FEF'FFFF'FFFF'FFFF,
                                     0x4340'0000'0000'0000,
                                     0x7FEF'FFFF'FFFF'FFFF,
                                     0x7FF0'0000'0000'0000,
                                     0xFFF0'0000'0000'0000,
                                     0x7FF8'0000'0000'0000,
                                     0x7FF0'0000'0000'0001,
                                     std::bit_cast<DoubleBits>(9999.0),
                                     std::bit_cast<DoubleBits>(-1.0),
                                     std::bit_cast<DoubleBits>(365.0),
                                     std::bit_cast<DoubleBits>(16777217.0),
                                     std::bit_cast<DoubleBits>(3.4028235677973366e38)};
    std::mt19937_64 Random(1990);
    for (int Count = 0; Count < 30000; ++Count) {
        DoubleBits Bits = Random();
        if (Count % 2 == 0) {  // exponents near 1, near the top, or near the bottom
            const DoubleBits Exponents[] = {0x3FF, 0x7FE, 0x001, 0x000, 0x3C0, 0x434};
            Bits = (Bits & 0x800F'FFFF'FFFF'FFFF) |
                   ((Exponents[Count / 2 % 6] + Random() % 3) & 0x7FF) << 52;
        }
        Patterns.push_back(Bits);
    }
    return Patterns;
}

// A op B rounded once: the exact result of the fused multiply-add, the
// addend -0 keeping the sign of a zero product.
double roundedSum(double A, double B) {
    return std::fma(A, 1.0, B);
}
double roundedDifference(double A, double B) {
    return std::fma(-1.0, B, A);
}
double roundedProduct(double A, double B) {
    return std::fma(A, B, -0.0);
}

TEST(SoftFloat, DoubleArithmeticIsRoundedOnce) {
    const std::vector<DoubleBits> Patterns = doublePatterns();
    long Wrong = 0;
    for (std::size_t First = 0; First < Patterns.size(); ++First) {
        for (std::size_t Step : {0UL, 1UL, 2UL, 3UL, 7UL, 64UL, 1001UL}) {
            const DoubleBits Left = Patterns[First];
            const DoubleBits Right = Patterns[(First + Step) % Patterns.size()];
            const double A = std::bit_cast<double>(Left);
            const double B = std::bit_cast<double>(Right);
            const bool Right1 = sameDouble(softfloat::addDouble(Left, Right), roundedSum(A, B));
            const bool Right2 =
                sameDouble(softfloat::subtractDouble(Left, Right), roundedDifference(A, B));
            const bool Right3 =
                sameDouble(softfloat::multiplyDouble(Left, Right), roundedProduct(A, B));
            const Order Wanted = std::isunordered(A, B) ? Order::Unordered
                                 : A < B                ? Order::Less
                                 : A == B               ? Order::Equal
                                                        : Order::Greater;
            const bool Right4 = softfloat::compareDoubles(Left, Right) == Wanted;
            if (!(Right1 && Right2 && Right3 && Right4) && ++Wrong <= 10) {
                ADD_FAILURE() << std::hexfloat << A << " and " << B << ": sum " << Right1
                              << ", difference " << Right2 << ", product " << Right3 << ", order "
                              << Right4;
            }
        }
    }
    EXPECT_EQ(Wrong, 0);
}

TEST(SoftFloat, ConversionsAreTheProcessorsOwn) {
    long Wrong = 0;
    for (const DoubleBits Bits : doublePatterns()) {
        const double Value = std::bit_cast<double>(Bits);
        if (!sameSingle(softfloat::doubleToSingle(Bits), static_cast<float>(Value)) &&
            ++Wrong <= 10) {
            ADD_FAILURE() << std::hexfloat << Value << " to single";
        }
        const auto Whole = static_cast<std::int64_t>(Bits);
        if (!sameDouble(softfloat::int64ToDouble(Whole), static_cast<double>(Whole)) &&
            ++Wrong <= 10) {
            ADD_FAILURE() << Whole << " to double";
        }
    }
    // Every single-precision pattern whose low 12 bits are 0xA5C, and their neighbours.
    for (std::uint64_t High = 0; High < (1U << 20); ++High) {
        for (const SingleBits Low : {0x000U, 0x001U, 0xA5CU, 0xFFFU}) {
            const auto Bits = static_cast<SingleBits>(High << 12U) | Low;
            const float Value = std::bit_cast<float>(Bits);
            bool Right = sameDouble(softfloat::singleToDouble(Bits), static_cast<double>(Value));
            Right = Right && sameSingle(softfloat::roundSingleToWhole(Bits), std::nearbyint(Value));
            if (!std::isnan(Value) && std::fabs(Value) < 2147483648.0F) {
                Right = Right && softfloat::singleToInt32(Bits) == static_cast<std::int32_t>(Value);
            }
            const auto Whole = static_cast<std::int32_t>(Bits);
            Right = Right &&
                    sameSingle(softfloat::int32ToSingle(Whole), static_cast<float>(Whole)) &&
                    sameDouble(softfloat::int32ToDouble(Whole), static_cast<double>(Whole));
            const SingleBits Other = Bits ^ 0x0080'0001U;
            const float OtherValue = std::bit_cast<float>(Other);
            const Order Wanted = std::isunordered(Value, OtherValue) ? Order::Unordered
                                 : Value < OtherValue                ? Order::Less
                                 : Value == OtherValue               ? Order::Equal
                                                                     : Order::Greater;
            Right = Right && softfloat::compareSingles(Bits, Other) == Wanted;
            if (!Right && ++Wrong <= 10) {
                ADD_FAILURE() << std::hex << Bits;
            }
        }
    }
    EXPECT_EQ(Wrong, 0);
}

TEST(SoftFloat, OutOfRangeSinglesConvertToTheIndefiniteInteger) {
    for (const SingleBits Bits : {0x4F00'0000U, 0xCF00'0000U, 0x7F80'0000U, 0x7FC0'0000U}) {
        EXPECT_EQ(softfloat::singleToInt32(Bits), -2147483647 - 1) << std::hex << Bits;
    }
}

// Each comparison helper answers as the operator it stands for, a
// not-a-number on either side included.
template <typename Value>
void expectComparisons(Value Left, Value Right, int (*Equal)(Value, Value),
                       int (*Unequal)(Value, Value), int (*Less)(Value, Value),
                       int (*AtMost)(Value, Value), int (*Greater)(Value, Value),
                       int (*AtLeast)(Value, Value), int (*Unordered)(Value, Value)) {
    SCOPED_TRACE(::testing::Message() << std::hexfloat << Left << " against " << Right);
    EXPECT_EQ(Equal(Left, Right) == 0, Left == Right);
    EXPECT_EQ(Unequal(Left, Right) != 0, Left != Right);
    EXPECT_EQ(Less(Left, Right) < 0, Left < Right);
    EXPECT_EQ(AtMost(Left, Right) <= 0, Left <= Right);
    EXPECT_EQ(Greater(Left, Right) > 0, Left > Right);
    EXPECT_EQ(AtLeast(Left, Right) >= 0, Left >= Right);
    EXPECT_EQ(Unordered(Left, Right) != 0, std::isunordered(Left, Right));
}

TEST(CompilerHelpers, CompareAsTheirOperators) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double Infinity = std::numeric_limits<double>::infinity();
    const std::vector<double> Values{0.0,    -0.0,      1.0,      -1.0, 9999.0,
                                     5e-324, -Infinity, Infinity, NaN};
    for (const double Left : Values) {
        for (const double Right : Values) {
            expectComparisons(Left, Right, __eqdf2, __nedf2, __ltdf2, __ledf2, __gtdf2, __gedf2,
                              __unorddf2);
            expectComparisons(static_cast<float>(Left), static_cast<float>(Right), __eqsf2, __nesf2,
                              __ltsf2, __lesf2, __gtsf2, __gesf2, __unordsf2);
        }
    }
}

// The arithmetic and conversion helpers hand on the integer floating point
// that the tests above check: a few values through each show the wiring.
TEST(CompilerHelpers, PassTheirValuesThrough) {
    EXPECT_EQ(__adddf3(1989.0, 0.5), 1989.5);
    EXPECT_EQ(__subdf3(1990.0, 1.0), 1989.0);
    EXPECT_EQ(__muldf3(1989.0, 365.0), 725985.0);
    EXPECT_EQ(__extendsfdf2(0.1F), static_cast<double>(0.1F));
    EXPECT_EQ(__truncdfsf2(16777217.0), 16777216.0F);
    EXPECT_EQ(__floatsidf(-2147483647 - 1), -2147483648.0);
    EXPECT_EQ(__floatdidf(std::int64_t{1} << 62), 4611686018427387904.0);
    EXPECT_EQ(__floatsisf(2147483647), 2147483648.0F);
    EXPECT_EQ(__fixsfsi(-2.5F), -2);
}

}  // namespace
}  // namespace kalendo::testing
