// The program as a user meets it: arguments and environment in, exact bytes
// and exit status out.

#include "ChildProcess.hpp"

#include <gtest/gtest.h>

namespace kalendo::testing {
namespace {

// Runs the built program once for each row, with the row's arguments and environment, and compares
// its whole output, its error stream and its status. The expected texts are built from two stored
// outputs and from answer. These constants are initialised from top to bottom, so each must stand
// above the tables and constants that use it.
const std::string HelpScreen = expectedOutput("help-screen.txt");
const std::string ErrorBlock = expectedOutput("error-block.txt");

std::string answer(const std::string& Sentence) {
    return " \r\n" + Sentence + "\r\n";
}

// Environment entries are whole strings, name and value together, so that a row can also hold an
// entry without an equals sign.
struct ProgramRow {
    std::string Name;
    std::vector<std::string> Arguments;
    std::vector<std::string> Environment;
    std::string Expected;
    bool TwoEntriesOfOneName = false;  // an environment Windows cannot hold
};

void PrintTo(const ProgramRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class ProgramOutput : public ::testing::TestWithParam<ProgramRow> {};

TEST_P(ProgramOutput, WritesExactlyTheBlockAndEndsWithStatusZero) {
    const ProgramRow& Row = GetParam();
    if (Row.TwoEntriesOfOneName && runsThroughLauncher()) {
        GTEST_SKIP() << "the Windows environment keeps one entry of a name";
    }
    const RunResult Result = runProgram(kalendoPath(), {Row.Arguments, Row.Environment});
    // Even the error block is expected on standard output with status 0, so a caller cannot tell
    // it from an answer by the status.
    EXPECT_EQ(Result.Output, Row.Expected);
    EXPECT_EQ(Result.Errors, "");
    EXPECT_EQ(Result.ExitStatus, 0);
}

const std::string May2 = answer(" May 2, 1990 is a Wednesday.");

// Leading blanks are skipped, but a leading tab or a blank after the H leads to the error block. A
// carriage return ends the text, so "/h\rjunk" counts as "/h".
INSTANTIATE_TEST_SUITE_P(
    HelpAndErrorBlock, ProgramOutput,
    ::testing::Values(ProgramRow{"NoArgument", {}, {}, HelpScreen},
                      ProgramRow{"EmptyArgument", {""}, {}, HelpScreen},
                      ProgramRow{"BlanksOnly", {"   "}, {}, HelpScreen},
                      ProgramRow{"TwoEmptyArgumentsJoinToABlank", {"", ""}, {}, HelpScreen},
                      ProgramRow{"LowerH", {"/h"}, {}, HelpScreen},
                      ProgramRow{"UpperH", {"/H"}, {}, HelpScreen},
                      ProgramRow{"BlanksThenH", {"   /h"}, {}, HelpScreen},
                      ProgramRow{"HelpCutAtCarriageReturn", {"/h\rjunk"}, {}, HelpScreen},
                      ProgramRow{"HThenBlank", {"/H "}, {}, ErrorBlock},
                      ProgramRow{"DashH", {"-H"}, {}, ErrorBlock},
                      ProgramRow{"SlashQuestion", {"/?"}, {}, ErrorBlock},
                      ProgramRow{"HelpWord", {"HELP"}, {}, ErrorBlock},
                      ProgramRow{"TabThenH", {"\t/H"}, {}, ErrorBlock},
                      ProgramRow{"OtherText", {"hello"}, {}, ErrorBlock},
                      ProgramRow{"HighBytes", {"\xff\xfe\x80"}, {}, ErrorBlock}),
    [](const auto& Info) { return Info.param.Name; });

// The value of NO87 comes out as a line before anything else, without its leading blanks but with
// trailing ones: "   x y" prints "x y". An empty or blank value prints no line at all. The name
// must match exactly, case included, and the first entry wins even when it is empty.
INSTANTIATE_TEST_SUITE_P(
    FloatingPointEntry, ProgramOutput,
    ::testing::Values(
        ProgramRow{"OneLetter", {"05/02/1990"}, {"NO87=x"}, "x\r\n" + May2},
        ProgramRow{"LeadingBlanksSkipped", {"05/02/1990"}, {"NO87=   x y"}, "x y\r\n" + May2},
        ProgramRow{"TrailingBlankKept", {"/H"}, {"NO87=x "}, "x \r\n" + HelpScreen},
        ProgramRow{"EmptyValue", {"05/02/1990"}, {"NO87="}, May2},
        ProgramRow{"BlanksOnly", {"05/02/1990"}, {"NO87=   "}, May2},
        ProgramRow{"LowerCaseName", {"05/02/1990"}, {"no87=x"}, May2},
        ProgramRow{"NameWithoutEquals", {"05/02/1990"}, {"NO87"}, May2},
        ProgramRow{"LongerNameIsAnother", {"05/02/1990"}, {"NO877=x"}, May2},
        ProgramRow{"FirstEntryDecides", {"05/02/1990"}, {"NO87=", "NO87=y"}, May2, true},
        ProgramRow{"BeforeTheErrorBlock",
                   {"13/01/1990"},
                   {"PATH=/bin", "NO87=on"},
                   "on\r\n" + ErrorBlock}),
    [](const auto& Info) { return Info.param.Name; });

}  // namespace
}  // namespace kalendo::testing
