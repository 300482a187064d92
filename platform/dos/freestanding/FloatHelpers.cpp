// What the compiler calls for the floating-point operations of a program for
// an 80386 without a floating-point unit: the arithmetic, the conversions and
// the comparisons, each a thin wrapper of the integer floating point. The names
// and calling conventions are the compiler's own; the hosted tests call them
// beside this machine's own floating point.

#include "SoftFloat.hpp"

#include <bit>
#include <cstdint>

namespace {

using namespace kalendo::softfloat;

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
    return Outcome == Order::Unordered ? Unordered : static_cast<int>(Outcome);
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
float __truncdfsf2(double Value) {
    return singleOf(doubleToSingle(bitsOf(Value)));
}
double __floatsidf(std::int32_t Value) {
    return doubleOf(int32ToDouble(Value));
}
double __floatdidf(std::int64_t Value) {
    return doubleOf(int64ToDouble(Value));
}
float __floatsisf(std::int32_t Value) {
    return singleOf(int32ToSingle(Value));
}
std::int32_t __fixsfsi(float Value) {
    return singleToInt32(bitsOf(Value));
}

// The compiler's seven comparisons of one format, Suffix ending their names
// (df2 for double, sf2 for float): equality answers 0 for equal values; a
// not-a-number on either side answers unequal, above for the tests of less and
// below for those of greater, and 1 to the test of unordered. The family is
// kept whole: which member a comparison calls moves as the compiler rewrites a
// test (a <= b may become !(a > b)), and the link keeps only those called.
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
KALENDO_COMPARISONS(double, df2)
KALENDO_COMPARISONS(float, sf2)
#undef KALENDO_COMPARISONS

}  // extern "C"
// NOLINTEND
