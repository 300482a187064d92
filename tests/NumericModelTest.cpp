// The numeric model: one table per operation, error rows in a child process.

#include "runtime/NumericModel.hpp"

#include "tests/support/ChildProcess.hpp"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <regex>

namespace kalendo::testing {
namespace {

void expectError(const std::function<void()>& Body, const std::string& ErrorText) {
    const RunResult Result = runInChild(Body);
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportPattern(ErrorText))))
        << Result.Output;
    EXPECT_EQ(Result.ExitStatus, 255);
}

constexpr auto Overflow = "Error 06 occurred";
constexpr auto DivisionByZero = "Error 11 occurred";

std::uint32_t bitsOf(WorkingValue Value) {
    return std::bit_cast<std::uint32_t>(Value);
}

TEST(RoundToSingle, StoresAndRoundsTiesToEven) {
    struct Row {
        Intermediate Value;
        std::uint32_t Bits;
    };
    for (const Row& Case :
         {Row{0, 0x00000000}, Row{1, 0x3F800000}, Row{9999, 0x461C3C00}, Row{-999, 0xC479C000},
          Row{365, 0x43B68000}, Row{12, 0x41400000}, Row{-1, 0xBF800000},
          Row{16777217.0, 0x4B800000}, Row{16777219.0, 0x4B800002}, Row{2147483647.0, 0x4F000000},
          Row{-2147483648.0, 0xCF000000},
          // the largest finite, and just below the overflow threshold
          Row{3.4028234663852886E+38, 0x7F7FFFFF}, Row{0x1.fffffefffffffp127, 0x7F7FFFFF},
          // below the normal range: denormals, not errors
          Row{1E-40, 0x000116C2}, Row{0x1p-149, 0x00000001}, Row{0x1p-150, 0x00000000},
          Row{0x1.8p-150, 0x00000001}}) {
        EXPECT_EQ(bitsOf(roundToSingle(Case.Value)), Case.Bits) << static_cast<double>(Case.Value);
    }
}

TEST(RoundToSingle, AboveTheLargestFiniteIsError6) {
    for (const Intermediate Value :
         {Intermediate{1E+39}, Intermediate{-1E+39}, Intermediate{0x1.ffffffp127},
          Intermediate{INFINITY}, Intermediate{NAN}}) {
        expectError([Value] { roundToSingle(Value); }, Overflow);
    }
}

TEST(CompareValues, IsExact) {
    struct Row {
        WorkingValue Left;
        WorkingValue Right;
        Comparison Outcome;
    };
    for (const Row& Case : {Row{0.0F, -0.0F, Comparison::Equal}, Row{-1, 0, Comparison::Less},
                            Row{9999, 9998, Comparison::Greater}, Row{1, 1, Comparison::Equal},
                            Row{16777216.0F, 16777218.0F, Comparison::Less},
                            Row{0x1p-149F, 0, Comparison::Greater}}) {
        EXPECT_EQ(compareValues(Case.Left, Case.Right), Case.Outcome)
            << Case.Left << " " << Case.Right;
    }
}

TEST(ToInt32Rounded, GoesToTheNearestTiesToEven) {
    struct Row {
        WorkingValue Value;
        std::int32_t Result;
    };
    for (const Row& Case :
         {Row{0.5F, 0}, Row{-0.5F, 0}, Row{1.5F, 2}, Row{2.5F, 2}, Row{3.5F, 4}, Row{-1.5F, -2},
          Row{-2.5F, -2}, Row{-1.0F, -1}, Row{0.0F, 0}, Row{0.49999997F, 0},
          Row{-2147483648.0F, -2147483648}, Row{2147483520.0F, 2147483520}}) {
        EXPECT_EQ(toInt32Rounded(Case.Value), Case.Result) << Case.Value;
    }
}

TEST(ToInt32Rounded, OutsideTheRangeIsError6) {
    // 2147483648 is the working value nearest to 2147483647.
    for (const WorkingValue Value : {2147483648.0F, -2147483904.0F, 3.4E38F}) {
        expectError([Value] { toInt32Rounded(Value); }, Overflow);
    }
}

TEST(Int32QuotientAndRemainder, TruncateTowardZero) {
    struct Row {
        std::int32_t Dividend;
        std::int32_t Divisor;
        std::int32_t Quotient;
        std::int32_t Remainder;
    };
    for (const Row& Case :
         {Row{7, 4, 1, 3}, Row{-7, 4, -1, -3}, Row{7, -4, -1, 3}, Row{-7, -4, 1, -3},
          Row{-1, 4, 0, -1}, Row{9998, 4, 2499, 2}, Row{-363, 7, -51, -6}, Row{-364, 7, -52, 0},
          Row{0, 7, 0, 0}, Row{-2147483647 - 1, -1, -2147483647 - 1, 0},
          Row{-2147483647 - 1, 1, -2147483647 - 1, 0}, Row{-2147483647 - 1, 7, -306783378, -2},
          Row{2147483647, -2147483647 - 1, 0, 2147483647}}) {
        EXPECT_EQ(int32Quotient(Case.Dividend, Case.Divisor), Case.Quotient)
            << Case.Dividend << " / " << Case.Divisor;
        EXPECT_EQ(int32Remainder(Case.Dividend, Case.Divisor), Case.Remainder)
            << Case.Dividend << " % " << Case.Divisor;
        // dividend = quotient × divisor + remainder, in 32-bit arithmetic
        EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::uint32_t>(Case.Quotient) *
                                                static_cast<std::uint32_t>(Case.Divisor) +
                                            static_cast<std::uint32_t>(Case.Remainder)),
                  Case.Dividend);
    }
}

TEST(Int32QuotientAndRemainder, ZeroDivisorIsError11) {
    for (const std::int32_t Dividend : {0, 1, -1, 2147483647}) {
        expectError([Dividend] { int32Quotient(Dividend, 0); }, DivisionByZero);
        expectError([Dividend] { int32Remainder(Dividend, 0); }, DivisionByZero);
    }
}

TEST(Arithmetic, WorksOnWideIntermediates) {
    // 2^24 + 1 is exact in the intermediate; only the store rounds it.
    EXPECT_EQ(addValues(16777216.0F, 1), Intermediate{16777217});
    EXPECT_EQ(roundToSingle(addValues(16777216.0F, 1)), 16777216.0F);
    EXPECT_EQ(subtractValues(0, 1), -1);
    EXPECT_EQ(multiplyValues(9998, 365), 3649270);
    EXPECT_EQ(multiplyValues(0x1p-149F, 0x1p-149F), Intermediate{0x1p-298L});
    // An infinite operand is carried, as IEEE 754 does, with no overflow of its own.
    EXPECT_TRUE(std::isinf(addValues(INFINITY, 1)));
}

TEST(Arithmetic, OverflowAndInvalidOperationsAreError6) {
    const Intermediate Largest = std::numeric_limits<Intermediate>::max();
    expectError([Largest] { addValues(Largest, Largest); }, Overflow);
    expectError([Largest] { subtractValues(-Largest, Largest); }, Overflow);
    expectError([Largest] { multiplyValues(Largest, 2); }, Overflow);
    expectError([] { subtractValues(INFINITY, INFINITY); }, Overflow);
    expectError([] { multiplyValues(INFINITY, 0); }, Overflow);
}

// Floored, so that the day count of the year 0 stays in step with the weekdays.
TEST(IntegerDivision, FlooredQuotientAndRemainder) {
    EXPECT_EQ(floorQuotient(-1, 4), -1);
    EXPECT_EQ(floorQuotient(7, 4), 1);
    EXPECT_EQ(floorQuotient(-8, 4), -2);
    EXPECT_EQ(floorRemainder(-365, 7), 6);
    EXPECT_EQ(floorRemainder(-364, 7), 0);
    EXPECT_EQ(floorRemainder(13, 7), 6);
    EXPECT_EQ(floorRemainder(13, -7), -1);
    expectError([] { floorQuotient(1, 0); }, DivisionByZero);
    expectError([] { floorRemainder(1, 0); }, DivisionByZero);
}

TEST(TruthValues, CombineThroughTheir32BitForms) {
    EXPECT_EQ(truthAnd(TrueValue, TrueValue), TrueValue);
    EXPECT_EQ(truthAnd(TrueValue, FalseValue), FalseValue);
    EXPECT_EQ(truthAnd(FalseValue, FalseValue), FalseValue);
    // Bit by bit, not as booleans: -1 AND 2 is 2, where "true and true" would be -1.
    EXPECT_EQ(truthAnd(-1.0F, 2.0F), 2.0F);
    EXPECT_EQ(truthOf(true), TrueValue);
    EXPECT_TRUE(isTrue(TrueValue));
    EXPECT_FALSE(isTrue(FalseValue));
    EXPECT_FALSE(isTrue(-0.0F));
    EXPECT_EQ(bitsOf(TrueValue), 0xBF800000U);
}

}  // namespace
}  // namespace kalendo::testing
