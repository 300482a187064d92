// Memcheck over the build users get, static and optimised: a table of runs,
// each of which must end with its own status and no memory error. The C
// library's own start-up and exit reports are suppressed by
// tools/valgrind-static-glibc.supp.

#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"

#include <gtest/gtest.h>

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// Memcheck's status when it finds an error: none of the program's own.
constexpr int MemoryErrorStatus = 99;

struct MemcheckRow {
    std::string Name;
    std::vector<std::string> Arguments;
    std::vector<std::string> Environment;
    OutputTarget Output;
    int ExitStatus;
};

class Memcheck : public ::testing::TestWithParam<MemcheckRow> {};

TEST_P(Memcheck, FindsNoMemoryError) {
    const MemcheckRow& Row = GetParam();
    std::vector<std::string> Command{"-q", "--error-exitcode=" + std::to_string(MemoryErrorStatus),
                                     "--suppressions=" KALENDO_SUPPRESSIONS_PATH, kalendoPath()};
    Command.insert(Command.end(), Row.Arguments.begin(), Row.Arguments.end());
    RunRequest Request{Command, Row.Environment};
    Request.Output = Row.Output;
    const RunResult Result = runProgram(VALGRIND_PATH, Request);
    EXPECT_EQ(Result.ExitStatus, Row.ExitStatus) << Result.Errors;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Memcheck,
    ::testing::Values(MemcheckRow{"Answer", {"05/02/1990"}, {}, OutputTarget::File, 0},
                      MemcheckRow{"HelpScreen", {"/h"}, {}, OutputTarget::File, 0},
                      MemcheckRow{"ErrorBlock", {"02/30/1990"}, {}, OutputTarget::File, 0},
                      MemcheckRow{
                          "LongArgument", {std::string(300, 'y'), "z"}, {}, OutputTarget::File, 0},
                      MemcheckRow{"Echo", {"05/02/1990"}, {"NO87=   on"}, OutputTarget::File, 0},
                      MemcheckRow{"FullDisk", {"/H"}, {}, OutputTarget::Full, 255},
                      MemcheckRow{"ClosedOutput", {"x"}, {"NO87=x"}, OutputTarget::Closed, 255}),
    RowName);

}  // namespace
}  // namespace kalendo::testing
