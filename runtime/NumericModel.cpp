// The numeric model.

#include "NumericModel.hpp"

#include "RunTimeError.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kalendo {
namespace {

// Halfway between the largest finite single and 2^128: from here up, and at a
// tie, rounding to a 24-bit significand gives 2^128, which overflows.
constexpr Intermediate OverflowThreshold = 0x1.ffffffp127;

// 2^31 and -2^31: the open upper and closed lower bounds of the 32-bit range.
constexpr WorkingValue Int32UpperBound = 2147483648.0F;
constexpr WorkingValue Int32LowerBound = -2147483648.0F;

std::uint32_t magnitudeOf(std::int32_t Value) {
    const auto Bits = static_cast<std::uint32_t>(Value);
    return Value < 0 ? 0U - Bits : Bits;
}

std::int32_t withSign(std::uint32_t Magnitude, bool Negative) {
    return static_cast<std::int32_t>(Negative ? 0U - Magnitude : Magnitude);
}

// How far a value is from being a number, in order: a finite one, an
// infinity, a not-a-number.
enum class Finiteness : std::uint8_t { Finite, Infinite, NotANumber };

Finiteness finitenessOf(Intermediate Value) {
    if (std::isfinite(Value)) {
        return Finiteness::Finite;
    }
    return std::isnan(Value) ? Finiteness::NotANumber : Finiteness::Infinite;
}

// A result further from a number than both its operands is a fault: an
// infinity made of finite operands is an overflow, a not-a-number made of
// numbers an invalid operation.
Intermediate checked(Intermediate Result, Intermediate Left, Intermediate Right) {
    const Finiteness Made = finitenessOf(Result);
    if (Made == Finiteness::Finite) {
        return Result;
    }
    const std::initializer_list<Intermediate> Operands{Left, Right};
    if (std::any_of(Operands.begin(), Operands.end(),
                    [Made](Intermediate Operand) { return finitenessOf(Operand) >= Made; })) {
        return Result;
    }
    raiseRunTimeError(OverflowError);
}

// A truncated quotient is one too high when the remainder goes against the divisor.
bool needsFloorStep(std::int32_t Remainder, std::int32_t Divisor) {
    return Remainder != 0 && (Remainder < 0) != (Divisor < 0);
}

}  // namespace

WorkingValue roundToSingle(Intermediate Value) {
    if (!(std::fabs(Value) < OverflowThreshold)) {  // a not-a-number fails here too
        raiseRunTimeError(OverflowError);
    }
    return static_cast<WorkingValue>(Value);
}

std::int32_t toInt32Rounded(WorkingValue Value) {
    const WorkingValue Whole = std::nearbyint(Value);  // the current mode: nearest, ties to even
    if (!(Whole >= Int32LowerBound && Whole < Int32UpperBound)) {
        raiseRunTimeError(OverflowError);
    }
    return static_cast<std::int32_t>(Whole);
}

std::int32_t int32Quotient(std::int32_t Dividend, std::int32_t Divisor) {
    if (Divisor == 0) {
        raiseRunTimeError(DivisionByZeroError);
    }
    return withSign(magnitudeOf(Dividend) / magnitudeOf(Divisor), (Dividend < 0) != (Divisor < 0));
}

std::int32_t int32Remainder(std::int32_t Dividend, std::int32_t Divisor) {
    if (Divisor == 0) {
        raiseRunTimeError(DivisionByZeroError);
    }
    return withSign(magnitudeOf(Dividend) % magnitudeOf(Divisor), Dividend < 0);
}

std::int32_t floorQuotient(std::int32_t Dividend, std::int32_t Divisor) {
    const std::int32_t Quotient = int32Quotient(Dividend, Divisor);
    return needsFloorStep(int32Remainder(Dividend, Divisor), Divisor) ? Quotient - 1 : Quotient;
}

std::int32_t floorRemainder(std::int32_t Dividend, std::int32_t Divisor) {
    const std::int32_t Remainder = int32Remainder(Dividend, Divisor);
    return needsFloorStep(Remainder, Divisor) ? Remainder + Divisor : Remainder;
}

Intermediate addValues(Intermediate Left, Intermediate Right) {
    return checked(Left + Right, Left, Right);
}

Intermediate subtractValues(Intermediate Left, Intermediate Right) {
    return checked(Left - Right, Left, Right);
}

Intermediate multiplyValues(Intermediate Left, Intermediate Right) {
    return checked(Left * Right, Left, Right);
}

WorkingValue truthAnd(WorkingValue Left, WorkingValue Right) {
    return roundToSingle(toInt32Rounded(Left) & toInt32Rounded(Right));
}

}  // namespace kalendo
