// The Windows build at a console, under Wine: a run-time error report is
// followed by the key prompt, one key ends it, and with standard input
// redirected there is no prompt. (Ctrl-C typed at Wine's terminal console
// raises the terminal's own signal before the program sees a key, so it is
// not tried here.) Wine gives its console the pseudo-terminal
// that script(1) makes.

#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kalendo::testing {
namespace {

struct ConsoleRun {
    std::string Output;
    int Status = -1;
    std::size_t KeysPressed = 0;  // before the program ended
};

// The shell command line that starts the Windows build's Words[0] under Wine.
std::string wineCommandLine(const std::vector<std::string>& Words) {
    const std::vector<std::string> Wine = wineCommandFor(Words.at(0));
    std::string Line = "\"" + Wine.at(0) + "\" \"" + Wine.at(1) + "\"";
    for (std::size_t Index = 1; Index < Words.size(); ++Index) {
        Line += " " + Words[Index];
    }
    return Line;
}

// Runs Command on a terminal that script(1) provides. Once the output holds
// "system" (the prompt), presses the Keys one a second, the last again until
// the program ends; with no Keys, presses nothing.
ConsoleRun onConsole(const std::string& Command, const std::string& Keys) {
    int KeyPipe[2];
    int Screen[2];
    if (pipe(KeyPipe) != 0 || pipe(Screen) != 0) {
        return {};
    }
    std::vector<std::string> Words{"/usr/bin/script", "-q", "-e", "-c", Command, "/dev/null"};
    std::vector<std::string> Environment = wineEnvironment();
    Environment.emplace_back("PATH=/usr/bin:/bin");  // for the shell script(1) starts
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(KeyPipe[0], STDIN_FILENO);
        dup2(Screen[1], STDOUT_FILENO);
        dup2(Screen[1], STDERR_FILENO);
        for (const int Descriptor : {KeyPipe[0], KeyPipe[1], Screen[0], Screen[1]}) {
            close(Descriptor);
        }
        replaceProcess(Words, Environment);
    }
    close(KeyPipe[0]);
    close(Screen[1]);
    ConsoleRun Run;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool Prompted = false;
    auto NextKey = std::chrono::steady_clock::now();
    for (;;) {
        pollfd Ready{Screen[0], POLLIN, 0};
        if (poll(&Ready, 1, 50) > 0) {
            char Buffer[256];
            const ssize_t Got = read(Screen[0], Buffer, sizeof Buffer);
            if (Got > 0) {
                Run.Output.append(Buffer, static_cast<std::size_t>(Got));
            }
        }
        if (waitpid(Child, &Run.Status, WNOHANG) == Child) {
            break;
        }
        // A while after the prompt, then once a second: keys typed during the
        // prompt's pause are discarded.
        const auto Now = std::chrono::steady_clock::now();
        if (!Prompted && Run.Output.find("system") != std::string::npos) {
            Prompted = true;
            NextKey = Now + std::chrono::milliseconds(1500);
        }
        if (Prompted && !Keys.empty() && Now >= NextKey) {
            const char Key = Keys[std::min(Run.KeysPressed, Keys.size() - 1)];
            if (write(KeyPipe[1], &Key, 1) == 1) {
                ++Run.KeysPressed;
            }
            NextKey = Now + std::chrono::seconds(1);
        }
        if (Now > Deadline) {
            kill(Child, SIGKILL);
            waitpid(Child, &Run.Status, 0);
            break;
        }
    }
    close(KeyPipe[1]);
    close(Screen[0]);
    return Run;
}

// Runs the Windows error probe at the console; once the prompt shows, presses
// the Keys as onConsole does.
ConsoleRun promptAndPress(const std::string& Keys, bool InputRedirected) {
    return onConsole(wineCommandLine({"kalendo_error_probe.exe", "6"}) +
                         (InputRedirected ? " < /dev/null" : ""),
                     Keys);
}

TEST(WindowsConsole, OneKeyEndsThePrompt) {
    if (!runsUnderWine()) {
        GTEST_SKIP() << "runs against the Windows build under Wine";
    }
    const ConsoleRun Run = promptAndPress("k", false);
    EXPECT_NE(Run.Output.find("Error 06 occurred in module KALENDO  at address "),
              std::string::npos)
        << Run.Output;
    EXPECT_NE(Run.Output.find("Hit any key to return to system"), std::string::npos) << Run.Output;
    ASSERT_TRUE(WIFEXITED(Run.Status)) << Run.Output;
    EXPECT_EQ(WEXITSTATUS(Run.Status), 255);
}

TEST(WindowsConsole, WithInputRedirectedHasNoPrompt) {
    if (!runsUnderWine()) {
        GTEST_SKIP() << "runs against the Windows build under Wine";
    }
    const ConsoleRun Run = promptAndPress("k", true);
    EXPECT_EQ(Run.Output.find("Hit any key"), std::string::npos) << Run.Output;
    ASSERT_TRUE(WIFEXITED(Run.Status));
    EXPECT_EQ(WEXITSTATUS(Run.Status), 255);
    EXPECT_EQ(Run.KeysPressed, 0U);
}

}  // namespace
}  // namespace kalendo::testing

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// The keyinject tool's codes besides the program's own.
constexpr int EndedByAnIgnoredRecord = 2;
constexpr int NeverWaitedForAKey = 3;

struct InjectRow {
    std::string Name;
    std::string Ignored;  // records the prompt must go on waiting through
    std::string Final;    // the record that ends it
};

class WindowsConsoleRecords : public ::testing::TestWithParam<InjectRow> {};

// Console input records written while the prompt waits: only a key that is
// pressed down, and is not a modifier or lock key alone, ends the wait.
TEST_P(WindowsConsoleRecords, EndTheWaitOnlyByAKeyPress) {
    if (!runsUnderWine()) {
        GTEST_SKIP() << "runs against the Windows build under Wine";
    }
    const InjectRow& Row = GetParam();
    const ConsoleRun Run =
        onConsole(wineCommandLine({"keyinject.exe", Row.Ignored, Row.Final,
                                   wineCommandFor("kalendo_error_probe.exe").at(1), "6"}),
                  "");
    ASSERT_TRUE(WIFEXITED(Run.Status)) << Run.Output;
    EXPECT_NE(WEXITSTATUS(Run.Status), EndedByAnIgnoredRecord) << Run.Output;
    EXPECT_NE(WEXITSTATUS(Run.Status), NeverWaitedForAKey) << Run.Output;
    EXPECT_EQ(WEXITSTATUS(Run.Status), 255) << Run.Output;
    EXPECT_NE(Run.Output.find("Hit any key to return to system"), std::string::npos) << Run.Output;
}

INSTANTIATE_TEST_SUITE_P(Injected, WindowsConsoleRecords,
                         ::testing::Values(InjectRow{"ModifierKeysAlone",
                                                     "shift,ctrl,alt,capslock,numlock,lwin", "k"},
                                           InjectRow{"LeftAndRightModifierKeysAlone",
                                                     "lshift,rshift,lctrl,rctrl,lalt,ralt", "k"},
                                           InjectRow{"OtherRecords", "keyup,mouse,focus,size", "k"},
                                           InjectRow{"ControlCRecordIsAKey", "keyup", "ctrlc"}),
                         RowName);

// --- at the command prompt -------------------------------------------------------

struct PromptLineRow {
    std::string Name;
    std::string Typed;  // after "kalendo", as typed at cmd's prompt
    std::string Output;
    std::string File;    // what out.txt holds afterwards; none when empty
    bool Paged = false;  // through more, which may ask for a key after a screenful
};

class WindowsCommandPrompt : public ::testing::TestWithParam<PromptLineRow> {};

// The line as typed at cmd's prompt, cmd /c running it in a folder that holds
// kalendo.exe: cmd hands the program the blank before a redirection, a pipe or
// the next command, and the quotes, which the program takes apart as Windows
// programs do, so that it answers as on Linux.
TEST_P(WindowsCommandPrompt, AnswersAsOnLinux) {
    if (!runsUnderWine()) {
        GTEST_SKIP() << "runs against the Windows build under Wine";
    }
    const PromptLineRow& Row = GetParam();
    char Folder[] = "/tmp/kalendo-cmd-XXXXXX";
    ASSERT_NE(mkdtemp(Folder), nullptr);
    const std::string Program = fileBytes(kalendoPath()).value_or("");
    ASSERT_FALSE(Program.empty());
    std::FILE* const Copy = std::fopen((std::string(Folder) + "/kalendo.exe").c_str(), "wb");
    ASSERT_NE(Copy, nullptr);
    std::fwrite(Program.data(), 1, Program.size(), Copy);
    std::fclose(Copy);
    const std::vector<std::string> Wine = wineCommandFor("launch.exe");
    RunRequest Request{
        {Wine.at(1), "raw", "C:\\windows\\system32\\cmd.exe", "/c", "kalendo " + Row.Typed},
        wineEnvironment()};
    Request.WorkingDirectory = Folder;
    const RunResult Result = runProgram(Wine.at(0), Request);
    EXPECT_EQ(Row.Paged ? Result.Output.substr(0, Row.Output.size()) : Result.Output, Row.Output);
    EXPECT_EQ(Result.ExitStatus, 0);
    const std::string OutFile = std::string(Folder) + "/out.txt";
    EXPECT_EQ(fileBytes(OutFile).value_or(""), Row.File);
    std::remove(OutFile.c_str());
    std::remove((std::string(Folder) + "/kalendo.exe").c_str());
    rmdir(Folder);
}

const std::string Christmas2026 = " \r\n December 25, 2026 is a Friday.\r\n";
const std::string May1990 = " \r\n May 2, 1990 is a Wednesday.\r\n";

INSTANTIATE_TEST_SUITE_P(
    Typed, WindowsCommandPrompt,
    ::testing::Values(
        PromptLineRow{"RedirectedToAFile", "12/25/2026 > out.txt", "", Christmas2026},
        PromptLineRow{"PipedWithoutABlank", "12/25/2026|more", Christmas2026, ""},
        PromptLineRow{"HelpPipedWithABlank", "/H | more", expectedOutput("help-screen.txt"), "",
                      true},
        PromptLineRow{"ErrorBlockPiped", "12/25 /2026 | more", expectedOutput("error-block.txt"),
                      ""},
        PromptLineRow{"AnotherCommandAfterIt", "05/02/1990 & echo done", May1990 + "done\r\n", ""},
        PromptLineRow{"DateInQuotes", "\"12/25/2026\"", Christmas2026, ""},
        PromptLineRow{"BlankInsideTheQuotes", "\"12/25/2026 \"", expectedOutput("error-block.txt"),
                      ""},
        PromptLineRow{"TwoArguments", "12/25 /2026", expectedOutput("error-block.txt"), ""},
        PromptLineRow{"LiteralQuoteAsASeparator", "05/02\\\"1990", May1990, ""},
        PromptLineRow{"BlanksBeforeTheDate", "    05/02/1990", May1990, ""}),
    RowName);

// Standard output a pipe in non-blocking mode that nobody reads: once it is
// full, a write succeeds having written nothing. The run ends with the error
// the POSIX build gives for a stream that takes nothing, instead of spinning;
// the report is the last thing the pipe took.
TEST(WindowsPipe, ThatTakesNothingEndsTheRun) {
    if (!runsUnderWine()) {
        GTEST_SKIP() << "runs against the Windows build under Wine";
    }
    const std::vector<std::string> Wine = wineCommandFor("nowaitpipe.exe");
    std::vector<std::string> Environment = wineEnvironment();
    Environment.push_back("NO87=" + std::string(64 * 1024, 'p'));
    const RunResult Result =
        runProgram(Wine.at(0), {{Wine.at(1), kalendoPath(), "/H"}, Environment});
    EXPECT_EQ(Result.ExitStatus, 255) << "124: the program was still running after 30 s";
    const std::string Report = reportPattern("Error 57 occurred");
    EXPECT_TRUE(std::regex_search(Result.Output + Result.Errors, std::regex(Report + "$")))
        << Result.Output.substr(Result.Output.size() -
                                std::min<std::size_t>(Result.Output.size(), 200))
        << Result.Errors;
}

}  // namespace
}  // namespace kalendo::testing
