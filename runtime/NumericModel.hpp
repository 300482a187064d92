#pragma once
// The numeric model: single-precision working values, wider intermediates, and
// the 32-bit integer operations, with their faults raised as run-time errors.
// On MS-DOS the compiler makes the floating-point operators calls into the
// freestanding run-time's integer arithmetic (platform/dos/freestanding).

#include "platform/CompilerWords.hpp"

#include <cstdint>
#include <limits>

namespace kalendo {

// Every numeric variable and constant of the program.
using WorkingValue = float;
static_assert(std::numeric_limits<WorkingValue>::is_iec559 && sizeof(WorkingValue) == 4,
              "a working value is an IEEE 754 single");

// Arithmetic results before they are stored. A 64-bit significand matches the
// double rounding of the original unit exactly; where the compiler has none,
// double is exact for every value this program computes.
using Intermediate = ExtendedFloat;

// Truth values: -1 for true, 0 for false.
constexpr WorkingValue TrueValue = -1.0F;
constexpr WorkingValue FalseValue = 0.0F;

enum class Comparison : std::int8_t { Less = -1, Equal = 0, Greater = 1 };

// Rounds Value to single precision, ties to even; raises OverflowError above the largest
// finite magnitude. Denormal results are kept.
WorkingValue roundToSingle(Intermediate Value);

// Exact comparison; zeros of either sign are equal.
constexpr Comparison compareValues(WorkingValue Left, WorkingValue Right) {
    if (Left < Right) {
        return Comparison::Less;
    }
    return Left == Right ? Comparison::Equal : Comparison::Greater;
}

// Nearest whole number, ties to even; raises OverflowError outside [-2147483648, 2147483647].
std::int32_t toInt32Rounded(WorkingValue Value);

// Quotient truncated toward zero; raises DivisionByZeroError for a zero divisor.
std::int32_t int32Quotient(std::int32_t Dividend, std::int32_t Divisor);

// Remainder with the sign of the dividend; raises DivisionByZeroError for a zero divisor.
std::int32_t int32Remainder(std::int32_t Dividend, std::int32_t Divisor);

// Quotient rounded toward minus infinity; raises DivisionByZeroError for a zero divisor.
std::int32_t floorQuotient(std::int32_t Dividend, std::int32_t Divisor);

// Remainder with the sign of the divisor, so that a weekday index is never
// negative; raises DivisionByZeroError for a zero divisor.
std::int32_t floorRemainder(std::int32_t Dividend, std::int32_t Divisor);

// Arithmetic on intermediates; each raises OverflowError on overflow or an invalid operation.
Intermediate addValues(Intermediate Left, Intermediate Right);
Intermediate subtractValues(Intermediate Left, Intermediate Right);
Intermediate multiplyValues(Intermediate Left, Intermediate Right);

// The truth value of Condition.
constexpr WorkingValue truthOf(bool Condition) {
    return Condition ? TrueValue : FalseValue;
}

// Truth values combined through their 32-bit forms.
WorkingValue truthAnd(WorkingValue Left, WorkingValue Right);

// A truth value is tested by comparing it with 0.
constexpr bool isTrue(WorkingValue Value) {
    return compareValues(Value, FalseValue) != Comparison::Equal;
}

}  // namespace kalendo
