// What a run costs: the instructions of a whole run against the floor of a
// minimal static C program that writes the same bytes, and the system calls
// that write. Counts, not times, so they repeat exactly.

#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"

#include <gtest/gtest.h>
#include <regex>

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// The same small environment for every run, so the counts compare.
const std::vector<std::string> Environment{"PATH=/usr/bin:/bin", "LANG=C"};

long instructionsOf(const std::string& Path, const std::vector<std::string>& Arguments) {
    std::vector<std::string> Command{"--tool=callgrind", "--callgrind-out-file=/dev/null", Path};
    Command.insert(Command.end(), Arguments.begin(), Arguments.end());
    const RunResult Result = runProgram(VALGRIND_PATH, {Command, Environment});
    std::smatch Match;
    if (!std::regex_search(Result.Errors, Match, std::regex("Collected : ([0-9]+)"))) {
        ADD_FAILURE() << Result.Errors;
        return 0;
    }
    return std::stol(Match[1]);
}

TEST(StartupCost, IsAtMostAQuarterAboveAMinimalCProgram) {
    const long Floor = instructionsOf(KALENDO_FLOOR_PATH, {});
    const long Answer = instructionsOf(kalendoPath(), {"05/02/1990"});
    ASSERT_GT(Floor, 0);
    RecordProperty("floor", std::to_string(Floor));
    RecordProperty("kalendo", std::to_string(Answer));
    EXPECT_LE(static_cast<double>(Answer) / static_cast<double>(Floor), 1.25)
        << Answer << " instructions against " << Floor;
}

struct WriteRow {
    std::string Name;
    std::vector<std::string> Arguments;
    int Writes;
    std::string Echo{};  // NO87's value; none when empty
};

class WriteCalls : public ::testing::TestWithParam<WriteRow> {};

// One write a line, and no other call that writes.
TEST_P(WriteCalls, AreOneALine) {
    const std::string Trace = "/tmp/kalendo-trace-" + std::to_string(getpid());
    std::vector<std::string> Command{"-qq", "-o", Trace, "-e", "trace=%desc", kalendoPath()};
    Command.insert(Command.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    std::vector<std::string> RunEnvironment = Environment;
    if (!GetParam().Echo.empty()) {
        RunEnvironment.push_back("NO87=" + GetParam().Echo);
    }
    const RunResult Result = runProgram(STRACE_PATH, {Command, RunEnvironment});
    const std::string Text = fileBytes(Trace).value_or("");
    std::remove(Trace.c_str());
    if (Result.ExitStatus != 0) {
        GTEST_SKIP() << "strace cannot trace here: " << Result.Errors;
    }
    const auto count = [&Text](const std::string& Pattern) {
        const std::regex Expression(Pattern);
        return std::distance(std::sregex_iterator(Text.begin(), Text.end(), Expression),
                             std::sregex_iterator());
    };
    EXPECT_EQ(count("(^|\\n)write\\(1,"), GetParam().Writes) << Text;
    EXPECT_EQ(count("(^|\\n)(p?writev?|pwrite64|sendto|sendmsg|sendfile)\\("), GetParam().Writes)
        << Text;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, WriteCalls,
    ::testing::Values(WriteRow{"HelpScreen", {"/H"}, 23}, WriteRow{"Answer", {"05/02/1990"}, 2},
                      WriteRow{"ErrorBlock", {"13/02/1990"}, 4},
                      // 510 bytes and CR LF fill the line buffer exactly.
                      WriteRow{
                          "EchoThatFillsTheLineBuffer", {"05/02/1990"}, 3, std::string(510, 'e')}),
    RowName);

}  // namespace
}  // namespace kalendo::testing
