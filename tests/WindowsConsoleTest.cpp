// The Windows build at a console, under Wine: a run-time error report is
// followed by the key prompt, one key ends it, and with standard input
// redirected there is no prompt. (Ctrl-C typed at Wine's terminal console
// raises the terminal's own signal before the program sees a key, so it is
// not tried here.) Wine gives its console the pseudo-terminal
// that script(1) makes.

#include "ChildProcess.hpp"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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

// Runs the Windows error probe on a terminal that script(1) provides; once the
// prompt shows, presses the Keys one a second, the last again until the program ends.
ConsoleRun promptAndPress(const std::string& Keys, bool InputRedirected) {
    int KeyPipe[2];
    int Screen[2];
    if (pipe(KeyPipe) != 0 || pipe(Screen) != 0) {
        return {};
    }
    const std::vector<std::string> Wine = wineCommandFor("kalendo_error_probe.exe");
    const std::string Command =
        "\"" + Wine.at(0) + "\" \"" + Wine.at(1) + "\" 6" + (InputRedirected ? " < /dev/null" : "");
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
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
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
        if (Prompted && Now >= NextKey) {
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

TEST(WindowsConsole, OneKeyEndsThePrompt) {
    if (!runsThroughLauncher()) {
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
    if (!runsThroughLauncher()) {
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
