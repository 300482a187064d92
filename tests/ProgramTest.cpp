// The program as a user meets it: arguments and environment in, exact bytes
// and exit status out.

#include "ChildProcess.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>

namespace kalendo::testing {
namespace {

std::string expectedFile(const std::string& Name) {
    std::ifstream File(std::string(KALENDO_EXPECTED_DIR) + "/" + Name, std::ios::binary);
    return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

const std::string HelpScreen = expectedFile("help-screen.txt");
const std::string ErrorBlock = expectedFile("error-block.txt");

std::string answer(const std::string& Sentence) {
    return " \r\n" + Sentence + "\r\n";
}

struct ProgramRow {
    std::string Name;
    std::vector<std::string> Arguments;
    std::vector<std::string> Environment;
    std::string Expected;
};

void PrintTo(const ProgramRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class ProgramOutput : public ::testing::TestWithParam<ProgramRow> {};

TEST_P(ProgramOutput, WritesExactlyTheBlockAndEndsWithStatusZero) {
    const ProgramRow& Row = GetParam();
    const RunResult Result = runProgram(kalendoPath(), {Row.Arguments, Row.Environment});
    EXPECT_EQ(Result.Output, Row.Expected);
    EXPECT_EQ(Result.Errors, "");
    EXPECT_EQ(Result.ExitStatus, 0);
}

const std::string May2 = answer(" May 2, 1990 is a Wednesday.");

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
        ProgramRow{"FirstEntryDecides", {"05/02/1990"}, {"NO87=", "NO87=y"}, May2},
        ProgramRow{"BeforeTheErrorBlock",
                   {"13/01/1990"},
                   {"PATH=/bin", "NO87=on"},
                   "on\r\n" + ErrorBlock}),
    [](const auto& Info) { return Info.param.Name; });

struct FailureRow {
    std::string Name;
    std::vector<std::string> Arguments;
    std::vector<std::string> Environment;
    OutputTarget Output;
    bool IgnoreBrokenPipe;
    std::string ExpectedErrors;  // a regular expression; empty: nothing at all
    int ExitStatus;
    int Signal;
};

void PrintTo(const FailureRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class OutputFailure : public ::testing::TestWithParam<FailureRow> {};

// A write the system refuses is reported, never passed off as success.
TEST_P(OutputFailure, IsReportedOnStandardError) {
    const FailureRow& Row = GetParam();
    RunRequest Request{Row.Arguments, Row.Environment};
    Request.Output = Row.Output;
    Request.IgnoreBrokenPipe = Row.IgnoreBrokenPipe;
    const RunResult Result = runProgram(kalendoPath(), Request);
    if (Row.ExpectedErrors.empty()) {
        EXPECT_EQ(Result.Errors, "");
    } else {
        EXPECT_TRUE(std::regex_match(Result.Errors, std::regex(Row.ExpectedErrors)))
            << Result.Errors;
    }
    EXPECT_EQ(Result.ExitStatus, Row.ExitStatus);
    EXPECT_EQ(Result.Signal, Row.Signal);
}

const std::string DiskFull = reportPattern("Error 61 occurred");
const std::string DeviceFailure = reportPattern("Error 57 occurred");

INSTANTIATE_TEST_SUITE_P(
    Writes, OutputFailure,
    ::testing::Values(
        FailureRow{"HelpToFullDisk", {"/H"}, {}, OutputTarget::Full, false, DiskFull, 255, 0},
        FailureRow{
            "AnswerToFullDisk", {"05/02/1990"}, {}, OutputTarget::Full, false, DiskFull, 255, 0},
        FailureRow{"EchoToFullDisk",
                   {"05/02/1990"},
                   {"NO87=x"},
                   OutputTarget::Full,
                   false,
                   DiskFull,
                   255,
                   0},
        FailureRow{"ClosedOutput", {"/H"}, {}, OutputTarget::Closed, false, DeviceFailure, 255, 0},
        FailureRow{"ErrorBlockToClosedOutput",
                   {"x"},
                   {},
                   OutputTarget::Closed,
                   false,
                   DeviceFailure,
                   255,
                   0},
        FailureRow{
            "BrokenPipeEndsQuietly", {"/H"}, {}, OutputTarget::BrokenPipe, false, "", -1, SIGPIPE},
        FailureRow{"BrokenPipeIgnored",
                   {"/H"},
                   {},
                   OutputTarget::BrokenPipe,
                   true,
                   DeviceFailure,
                   255,
                   0}),
    [](const auto& Info) { return Info.param.Name; });

}  // namespace
}  // namespace kalendo::testing
