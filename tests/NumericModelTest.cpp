// The numeric model: one table per operation, error rows in a child process.

#include "runtime/NumericModel.hpp"

#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <regex>

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// Checks the numeric model's narrowing, comparison, rounding, division, wide arithmetic and truth
// values, both for results and for errors. Results are compared in the test's own process, largely
// from tables of named rows. An error ends the process that raises it, so error cases go through
// expectError, which runs the body in a child, wants the whole output to match the report pattern
// and wants status 255. A body that can raise two errors therefore has to be split into two calls.
void expectError(const std::function<void()>& Body, const std::string& ErrorText) {
    const RunResult Result = runInChild(Body);
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportPattern(ErrorText))))
        << Result.Output;
    EXPECT_EQ(Result.ExitStatus, 255);
}

// Overflow also covers results that are no number and conversions outside the 32-bit range; there
// is no separate error for those here.
constexpr auto Overflow = "Error 06 occurred";
constexpr auto DivisionByZero = "Error 11 occurred";

// Comparing bits tells 0 from -0, which == would call equal. The cast compiles only while
// WorkingValue is 32 bits wide.
std::uint32_t bitsOf(WorkingValue Value) {
    return std::bit_cast<std::uint32_t>(Value);
}

// One row a case, named, so that a failing row says which it is.
struct StoreRow {
    std::string Name;
    Intermediate Value;
    std::uint32_t Bits;
};
class RoundToSingle : public ::testing::TestWithParam<StoreRow> {};

TEST_P(RoundToSingle, StoresAndRoundsTiesToEven) {
    EXPECT_EQ(bitsOf(roundToSingle(GetParam().Value)), GetParam().Bits);
}
// 16777217 lies midway between 16777216 and 16777218 and goes down to the even significand;
// 16777219 lies midway between 16777218 and 16777220 and goes up for the same reason. At the
// bottom, 2^-150 is half the smallest denormal and ties to zero, while one and a half times that
// goes up to it.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundToSingle,
    ::testing::Values(
        StoreRow{"Zero", 0, 0x00000000}, StoreRow{"One", 1, 0x3F800000},
        StoreRow{"LastYear", 9999, 0x461C3C00}, StoreRow{"Minus999", -999, 0xC479C000},
        StoreRow{"DaysPerYear", 365, 0x43B68000}, StoreRow{"Twelve", 12, 0x41400000},
        StoreRow{"MinusOne", -1, 0xBF800000}, StoreRow{"TieBelowToEven", 16777217.0, 0x4B800000},
        StoreRow{"TieAboveToEven", 16777219.0, 0x4B800002},
        StoreRow{"Int32Largest", 2147483647.0, 0x4F000000},
        StoreRow{"Int32Smallest", -2147483648.0, 0xCF000000},
        StoreRow{"LargestFinite", 3.4028234663852886E+38, 0x7F7FFFFF},
        StoreRow{"JustBelowOverflow", 0x1.fffffefffffffp127, 0x7F7FFFFF},
        // below the normal range: denormals, not errors
        StoreRow{"Denormal", 1E-40, 0x000116C2}, StoreRow{"SmallestDenormal", 0x1p-149, 0x00000001},
        StoreRow{"HalfTheSmallestToZero", 0x1p-150, 0x00000000},
        StoreRow{"AboveHalfTheSmallestUp", 0x1.8p-150, 0x00000001}),
    RowName);

struct FaultRow {
    std::string Name;
    Intermediate Value;
};
class RoundToSingleFault : public ::testing::TestWithParam<FaultRow> {};

TEST_P(RoundToSingleFault, AboveTheLargestFiniteIsError6) {
    // A copy is captured, so the body run in the child does not reach back into the fixture.
    const Intermediate Value = GetParam().Value;
    expectError([Value] { roundToSingle(Value); }, Overflow);
}
// The threshold 0x1.ffffffp127 is midway between the largest finite single and 2^128. The tie goes
// to the even side, which is 2^128, so it overflows; JustBelowOverflow in the table above is the
// nearest double under it and still stores as the largest finite value.
INSTANTIATE_TEST_SUITE_P(Values, RoundToSingleFault,
                         ::testing::Values(FaultRow{"Above", Intermediate{1E+39}},
                                           FaultRow{"BelowNegative", Intermediate{-1E+39}},
                                           FaultRow{"AtTheThreshold", Intermediate{0x1.ffffffp127}},
                                           FaultRow{"Infinity", Intermediate{INFINITY}},
                                           FaultRow{"NotANumber", Intermediate{NAN}}),
                         RowName);

struct CompareRow {
    std::string Name;
    WorkingValue Left;
    WorkingValue Right;
    Comparison Outcome;
};
class CompareValues : public ::testing::TestWithParam<CompareRow> {};

TEST_P(CompareValues, IsExact) {
    EXPECT_EQ(compareValues(GetParam().Left, GetParam().Right), GetParam().Outcome);
}
// 16777216 and 16777218 are adjacent singles, so a comparison with any tolerance would call them
// equal. The two zeros are equal although their bits differ, and the smallest denormal must not be
// flushed to zero before comparing.
INSTANTIATE_TEST_SUITE_P(
    Values, CompareValues,
    ::testing::Values(CompareRow{"ZerosOfEitherSign", 0.0F, -0.0F, Comparison::Equal},
                      CompareRow{"MinusOneBelowZero", -1, 0, Comparison::Less},
                      CompareRow{"LastYearAboveTheOneBefore", 9999, 9998, Comparison::Greater},
                      CompareRow{"OneAndOne", 1, 1, Comparison::Equal},
                      CompareRow{"NeighboursAbove2To24", 16777216.0F, 16777218.0F,
                                 Comparison::Less},
                      CompareRow{"SmallestDenormalAboveZero", 0x1p-149F, 0, Comparison::Greater}),
    RowName);

struct RoundedRow {
    std::string Name;
    WorkingValue Value;
    std::int32_t Result;
};
class ToInt32Rounded : public ::testing::TestWithParam<RoundedRow> {};

TEST_P(ToInt32Rounded, GoesToTheNearestTiesToEven) {
    EXPECT_EQ(toInt32Rounded(GetParam().Value), GetParam().Result);
}
// 0.49999997 is the largest single below a half. Adding 0.5 in single precision and truncating
// would give 1 for it, so that shortcut fails this row. 2147483520 is 2^31 - 128, the last single
// that still fits.
INSTANTIATE_TEST_SUITE_P(
    Values, ToInt32Rounded,
    ::testing::Values(RoundedRow{"HalfDown", 0.5F, 0}, RoundedRow{"MinusHalfUp", -0.5F, 0},
                      RoundedRow{"OneAndAHalfUp", 1.5F, 2}, RoundedRow{"TwoAndAHalfDown", 2.5F, 2},
                      RoundedRow{"ThreeAndAHalfUp", 3.5F, 4},
                      RoundedRow{"MinusOneAndAHalf", -1.5F, -2},
                      RoundedRow{"MinusTwoAndAHalf", -2.5F, -2}, RoundedRow{"MinusOne", -1.0F, -1},
                      RoundedRow{"Zero", 0.0F, 0}, RoundedRow{"JustBelowAHalf", 0.49999997F, 0},
                      RoundedRow{"Int32Smallest", -2147483648.0F, -2147483648},
                      RoundedRow{"LargestBelow2To31", 2147483520.0F, 2147483520}),
    RowName);

struct OutsideRow {
    std::string Name;
    WorkingValue Value;
};
class ToInt32RoundedFault : public ::testing::TestWithParam<OutsideRow> {};

// 2147483648 is the working value nearest to 2147483647.
TEST_P(ToInt32RoundedFault, OutsideTheRangeIsError6) {
    const WorkingValue Value = GetParam().Value;
    expectError([Value] { toInt32Rounded(Value); }, Overflow);
}
// -2147483904 is the next single below -2^31, so together with the Int32Smallest row it pins the
// lower limit exactly.
INSTANTIATE_TEST_SUITE_P(Values, ToInt32RoundedFault,
                         ::testing::Values(OutsideRow{"TwoTo31", 2147483648.0F},
                                           OutsideRow{"BelowMinusTwoTo31", -2147483904.0F},
                                           OutsideRow{"Huge", 3.4E38F}),
                         RowName);

struct DivisionRow {
    std::string Name;
    std::int32_t Dividend;
    std::int32_t Divisor;
    std::int32_t Quotient;
    std::int32_t Remainder;
};
class Int32QuotientAndRemainder : public ::testing::TestWithParam<DivisionRow> {};

// The last check reads only the row, so it catches a mistyped table entry and not a wrong result.
// It multiplies unsigned because -2147483648 times -1 would overflow a signed int; unsigned
// arithmetic wraps and the cast brings the sign back.
TEST_P(Int32QuotientAndRemainder, TruncateTowardZero) {
    const DivisionRow& Case = GetParam();
    EXPECT_EQ(int32Quotient(Case.Dividend, Case.Divisor), Case.Quotient);
    EXPECT_EQ(int32Remainder(Case.Dividend, Case.Divisor), Case.Remainder);
    // dividend = quotient × divisor + remainder, in 32-bit arithmetic
    EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::uint32_t>(Case.Quotient) *
                                            static_cast<std::uint32_t>(Case.Divisor) +
                                        static_cast<std::uint32_t>(Case.Remainder)),
              Case.Dividend);
}
// The remainder takes the sign of the dividend: -363 by 7 is -51, and -363 + 357 leaves -6. For
// the smallest value by -1 the true quotient, 2^31, does not fit and is expected to wrap to the
// smallest value again. The plain C++ operators are undefined for that pair, so it needs a path of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Values, Int32QuotientAndRemainder,
    ::testing::Values(
        DivisionRow{"Positive", 7, 4, 1, 3}, DivisionRow{"NegativeDividend", -7, 4, -1, -3},
        DivisionRow{"NegativeDivisor", 7, -4, -1, 3}, DivisionRow{"BothNegative", -7, -4, 1, -3},
        DivisionRow{"MinusOneByFour", -1, 4, 0, -1},
        DivisionRow{"YearsBeforeLastYear", 9998, 4, 2499, 2},
        DivisionRow{"DayCountOfTheYear0", -363, 7, -51, -6},
        DivisionRow{"WholeWeeksBelowZero", -364, 7, -52, 0},
        DivisionRow{"ZeroDividend", 0, 7, 0, 0},
        DivisionRow{"SmallestByMinusOneWraps", -2147483647 - 1, -1, -2147483647 - 1, 0},
        DivisionRow{"SmallestByOne", -2147483647 - 1, 1, -2147483647 - 1, 0},
        DivisionRow{"SmallestBySeven", -2147483647 - 1, 7, -306783378, -2},
        DivisionRow{"LargestBySmallest", 2147483647, -2147483647 - 1, 0, 2147483647}),
    RowName);

struct ZeroDivisorRow {
    std::string Name;
    std::int32_t Dividend;
};
class Int32QuotientAndRemainderFault : public ::testing::TestWithParam<ZeroDivisorRow> {};

TEST_P(Int32QuotientAndRemainderFault, ZeroDivisorIsError11) {
    const std::int32_t Dividend = GetParam().Dividend;
    // The first error ends its child, so the remainder needs a second one to be reached at all.
    expectError([Dividend] { int32Quotient(Dividend, 0); }, DivisionByZero);
    expectError([Dividend] { int32Remainder(Dividend, 0); }, DivisionByZero);
}
// Zero by zero is a division by zero too, not an invalid operation under error 6.
INSTANTIATE_TEST_SUITE_P(Values, Int32QuotientAndRemainderFault,
                         ::testing::Values(ZeroDivisorRow{"Zero", 0}, ZeroDivisorRow{"One", 1},
                                           ZeroDivisorRow{"MinusOne", -1},
                                           ZeroDivisorRow{"Largest", 2147483647}),
                         RowName);

TEST(Arithmetic, WorksOnWideIntermediates) {
    // 2^24 + 1 is exact in the intermediate; only the store rounds it.
    EXPECT_EQ(addValues(16777216.0F, 1), Intermediate{16777217});
    // The sum 16777217 is a tie between two singles, and the store takes the even one, 16777216.
    EXPECT_EQ(roundToSingle(addValues(16777216.0F, 1)), 16777216.0F);
    EXPECT_EQ(subtractValues(0, 1), -1);
    EXPECT_EQ(multiplyValues(9998, 365), 3649270);
    // The exact product 2^-298 is far below the smallest single, 2^-149; rounding it to single at
    // this point would give zero.
    EXPECT_EQ(multiplyValues(0x1p-149F, 0x1p-149F), Intermediate{0x1p-298L});
    // An infinite operand is carried, as IEEE 754 does, with no overflow of its own.
    EXPECT_TRUE(std::isinf(addValues(INFINITY, 1)));
}

TEST(Arithmetic, OverflowAndInvalidOperationsAreError6) {
    // This is the limit of the intermediate itself. A value such as 1E+39 passes through the
    // arithmetic and fails only when roundToSingle stores it.
    const Intermediate Largest = std::numeric_limits<Intermediate>::max();
    expectError([Largest] { addValues(Largest, Largest); }, Overflow);
    expectError([Largest] { subtractValues(-Largest, Largest); }, Overflow);
    expectError([Largest] { multiplyValues(Largest, 2); }, Overflow);
    // Both operations yield a not-a-number in IEEE 754. An infinite operand alone is no error, as
    // infinity plus 1 shows above, so the result has to be judged together with the operands.
    expectError([] { subtractValues(INFINITY, INFINITY); }, Overflow);
    expectError([] { multiplyValues(INFINITY, 0); }, Overflow);
}

// Floored, so that the day count of the year 0 stays in step with the weekdays.
TEST(IntegerDivision, FlooredQuotientAndRemainder) {
    // Truncation would give 0 here, as int32Quotient does for the same pair.
    EXPECT_EQ(floorQuotient(-1, 4), -1);
    EXPECT_EQ(floorQuotient(7, 4), 1);
    EXPECT_EQ(floorQuotient(-8, 4), -2);
    // -365 is -53 × 7 + 6, so the remainder stays in 0 to 6 for a positive divisor even below
    // zero.
    EXPECT_EQ(floorRemainder(-365, 7), 6);
    EXPECT_EQ(floorRemainder(-364, 7), 0);
    EXPECT_EQ(floorRemainder(13, 7), 6);
    // The floored quotient is -2, and 13 - 14 leaves -1: the remainder takes the sign of the
    // divisor.
    EXPECT_EQ(floorRemainder(13, -7), -1);
    expectError([] { floorQuotient(1, 0); }, DivisionByZero);
    expectError([] { floorRemainder(1, 0); }, DivisionByZero);
}

TEST(TruthValues, CombineThroughTheir32BitForms) {
    // True is -1, which has all bits set as a 32-bit integer, so AND with it returns the other
    // operand unchanged.
    EXPECT_EQ(truthAnd(TrueValue, TrueValue), TrueValue);
    EXPECT_EQ(truthAnd(TrueValue, FalseValue), FalseValue);
    EXPECT_EQ(truthAnd(FalseValue, FalseValue), FalseValue);
    // Bit by bit, not as booleans: -1 AND 2 is 2, where "true and true" would be -1.
    EXPECT_EQ(truthAnd(-1.0F, 2.0F), 2.0F);
    EXPECT_EQ(truthOf(true), TrueValue);
    EXPECT_TRUE(isTrue(TrueValue));
    EXPECT_FALSE(isTrue(FalseValue));
    // Truth is a test against zero by value; a test of the bits would take -0 for true.
    EXPECT_FALSE(isTrue(-0.0F));
    EXPECT_EQ(bitsOf(TrueValue), 0xBF800000U);
}

}  // namespace
}  // namespace kalendo::testing
