// The program as a user meets it: the rows of the process table run as
// processes, each compared byte for byte with its status.

#include "tests/support/ChildProcess.hpp"
#include "tests/support/ProcessCases.hpp"

#include <gtest/gtest.h>

namespace kalendo::testing {
namespace {

class Program : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(Program, WritesExactlyItsBlockAndEndsWithStatusZero) {
    const ProcessCase& Case = GetParam();
    if (Case.TwoEntriesOfOneName && runsUnderWine()) {
        GTEST_SKIP() << "the Windows environment keeps one entry of a name";
    }
    const RunResult Result = runProgram(kalendoPath(), {Case.Arguments, Case.Environment});
    EXPECT_EQ(Result.Output, expectedBytes(Case)) << "expected: " << expectationSource(Case);
    EXPECT_EQ(Result.Errors, "");
    EXPECT_EQ(Result.ExitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, Program, ::testing::ValuesIn(everyProcessRow()), RowName);

}  // namespace
}  // namespace kalendo::testing
