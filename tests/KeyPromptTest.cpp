// The key prompt after a run-time error report, on a terminal: one key ends
// it unechoed and the terminal is left as it was, whatever the run meets
// while it waits (a hang-up, a signal, a stop, the background, a terminal it
// does not control). The wait itself is the POSIX platform's
// (platform/posix/KeyWait.cpp); the error probe raises the report.

#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"
#include "tests/support/TerminalHarness.hpp"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// The key prompt's tests, on a pseudo-terminal and under a stand-in shell.
using KeyPrompt = PseudoTerminal;
using KeyPromptJobControl = StandInShell;

const std::string PromptPattern =
    reportPattern("Error 06 occurred") + "\r\nHit any key to return to system";

TEST_F(KeyPrompt, OneKeyEndsItUnechoedAndTheTerminalIsAsBefore) {
    start();
    readUntil("system");
    EXPECT_TRUE(std::regex_match(Output, std::regex(PromptPattern))) << Output;
    awaitKeyMode();
    const int Status = pressUntilEnded('k');
    readUntil("\n");
    EXPECT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 255);
    EXPECT_TRUE(std::regex_match(Output, std::regex(PromptPattern + "\r\n"))) << Output;
    expectSettingsRestored();
}

TEST_F(KeyPrompt, ControlCIsAKey) {
    start();
    readUntil("system");
    awaitKeyMode();
    expectKeyEndsTheRun('\x03');
}

// The other side hangs up during the wait: the wait ends, by the hang-up signal
// that a controlling process gets or by the end of input, and does not hang.
TEST_F(KeyPrompt, HangUpEndsTheWait) {
    start();
    readUntil("system");
    awaitKeyMode();
    close(Master);
    Master = -1;
    int Status = 0;
    waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFSIGNALED(Status) ? WTERMSIG(Status) == SIGHUP : WEXITSTATUS(Status) == 255);
}

// A terminal left without blocking (as a crashed program may leave it) still
// gets a real wait for the key.
TEST_F(KeyPrompt, WaitsOnATerminalWithoutBlocking) {
    ASSERT_EQ(fcntl(Slave, F_SETFL, fcntl(Slave, F_GETFL) | O_NONBLOCK), 0);
    start();
    readUntil("system");
    awaitKeyMode();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, WNOHANG), 0) << "ended without a key";
    expectKeyEndsTheRun('k');
}

// The NO87 echo is the first write: when it fails, the report and the prompt follow.
TEST_F(KeyPrompt, FollowsAFailedEcho) {
    if (std::string(KALENDO_STRACE_PATH).empty()) {
        GTEST_SKIP() << "needs strace to make the first write fail";
    }
    start({KALENDO_STRACE_PATH, "-qq", "-o", "/dev/null", "-e", "trace=write", "-e",
           "inject=write:error=EIO:when=1", kalendoPath(), "05/02/1990"},
          {"NO87=x", "ASAN_OPTIONS=detect_leaks=0"});  // the leak checker cannot run traced
    readUntil("system");
    EXPECT_TRUE(std::regex_match(Output, std::regex(reportPattern("Error 57 occurred") +
                                                    "\r\nHit any key to return to system")))
        << Output;
    awaitKeyMode();
    expectKeyEndsTheRun('k');
}

struct SessionRow {
    std::string Name;
    Controlling Session;
};

class KeyPromptSession : public KeyPrompt, public ::testing::WithParamInterface<SessionRow> {};

// On a terminal that its session does not control (a new session with none, or
// one that controls another terminal), no job control governs the wait: it
// takes the key in its own settings and puts the terminal back.
TEST_P(KeyPromptSession, OnATerminalItDoesNotControlPutsTheSettingsBack) {
    start({probePath(), "6"}, DefaultEnvironment, GetParam().Session);
    readUntil("system");
    awaitKeyMode();
    expectKeyEndsTheRun('k');
}

INSTANTIATE_TEST_SUITE_P(Sessions, KeyPromptSession,
                         ::testing::Values(SessionRow{"NoControllingTerminal", Controlling::None},
                                           SessionRow{"AnotherControllingTerminal",
                                                      Controlling::Another}),
                         RowName);

// What a signal sent during the wait does, by its default action.
enum class SignalEffect : std::uint8_t {
    Ends,      // ends the process, after the terminal is put back
    Kills,     // SIGKILL: ends it before anything can be put back
    Stops,     // SIGSTOP: stops it; after SIGCONT the wait goes on
    NoEffect,  // ignored by default, or a stop the kernel discards for an orphaned group
};

SignalEffect effectOf(int Signal) {
    switch (Signal) {
    case SIGKILL:
        return SignalEffect::Kills;
    case SIGSTOP:
        return SignalEffect::Stops;
    case SIGINT:  // ignored for the whole run, as Ctrl-C is
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
    // The program on the terminal leads its own session, so its process group is
    // orphaned and the kernel discards these three stops.
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
        return SignalEffect::NoEffect;
    default:
        return SignalEffect::Ends;
    }
}

std::vector<int> everySignal() {
    std::vector<int> Signals;
    for (int Signal = 1; Signal <= SIGRTMAX; ++Signal) {
        Signals.push_back(Signal);
    }
    return Signals;
}

class KeyPromptSignal : public KeyPrompt, public ::testing::WithParamInterface<int> {};

// Every signal from 1 to the last real-time one, the two the C library keeps for
// itself included: one that ends the process puts the terminal back first and
// then ends it as that signal does; one that does not end it leaves the wait
// going, in its own settings, until a key ends it.
TEST_P(KeyPromptSignal, DuringTheWaitLeavesTheTerminalAsItWas) {
    const int Signal = GetParam();
    start();
    readUntil("system");
    awaitKeyMode();
    kill(Child, Signal);
    int Status = 0;
    switch (effectOf(Signal)) {
    case SignalEffect::Kills:
        Status = endOfChild();
        EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL);
        return;
    case SignalEffect::Ends:
        Status = endOfChild();
        EXPECT_TRUE(WIFSIGNALED(Status)) << "status " << Status;
        EXPECT_EQ(WTERMSIG(Status), Signal);
        break;
    case SignalEffect::Stops:
        kill(Child, SIGCONT);
        [[fallthrough]];
    case SignalEffect::NoEffect:
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        awaitKeyMode();
        Status = pressUntilEnded('k');
        EXPECT_TRUE(WIFEXITED(Status)) << "status " << Status;
        EXPECT_EQ(WEXITSTATUS(Status), 255);
        break;
    }
    expectSettingsRestored();
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyPromptSignal, ::testing::ValuesIn(everySignal()),
                         [](const auto& Info) {
                             const char* const Name = sigabbrev_np(Info.param);
                             return Name != nullptr ? std::string(Name)
                                                    : "Signal" + std::to_string(Info.param);
                         });

// Stopped by a stop signal, the program puts the terminal back before it stops;
// continued, it takes the key in its own settings again.
TEST_F(KeyPromptJobControl, AStopPutsTheTerminalBackAndContinuingTakesItAgain) {
    startUnderShell();
    readUntil("system");
    awaitKeyRead();
    kill(Program, SIGTSTP);
    ASSERT_TRUE(reachesState('T')) << "the stop did not stop the program";
    expectSettingsRestored();
    kill(Program, SIGCONT);
    expectOneKeyEndsTheWaitUnechoed();
}

// SIGSTOP cannot be caught; the shell puts its own settings back while the job
// is stopped, and the program takes its own again when it is continued.
TEST_F(KeyPromptJobControl, AfterAStopItCannotCatchContinuingTakesTheTerminalAgain) {
    startUnderShell();
    readUntil("system");
    awaitKeyRead();
    kill(Program, SIGSTOP);
    ASSERT_TRUE(reachesState('T'));
    setTerminal(Before);
    kill(Program, SIGCONT);
    expectOneKeyEndsTheWaitUnechoed();
}

// In the background (bg) the wait leaves the foreground's terminal settings as
// they are, when its read stops it and when it is ended there (kill %1).
TEST_F(KeyPromptJobControl, InTheBackgroundLeavesTheForegroundsSettingsAlone) {
    const termios Foreground = stopThenPutInTheBackground();
    expectSameSettings(terminalNow(), Foreground);
    expectEndedThereLeaving(Foreground);
}

// Brought back to the foreground (fg), the wait takes its settings again and
// one key ends it, with the terminal as it was found.
TEST_F(KeyPromptJobControl, BackInTheForegroundTakesTheKeyAgain) {
    const termios Foreground = stopThenPutInTheBackground();
    expectSameSettings(terminalNow(), Foreground);
    setTerminal(Before);  // the other program has ended
    shellGivesTheTerminal('f');
    kill(Program, SIGCONT);
    expectOneKeyEndsTheWaitUnechoed();
}

// Started in the background with SIGTTOU ignored, where the kernel would let it
// change the terminal, the wait leaves the foreground's settings alone: its read
// stops it, and it is ended there (kill %1). With SIGTTIN ignored too, the read
// fails and the wait ends, the terminal as it was.
TEST_F(KeyPromptJobControl, StartedInTheBackgroundWithOutputStopsIgnoredLeavesTheTerminal) {
    const termios Foreground = anotherProgramsSettings();
    startUnderShell(false, {SIGTTOU});
    readUntil("system");
    ASSERT_TRUE(shellTells('T')) << "the read in the background did not stop it";
    expectSameSettings(terminalNow(), Foreground);
    expectEndedThereLeaving(Foreground);
}

TEST_F(KeyPromptJobControl, StartedInTheBackgroundWithInputStopsIgnoredEndsTheWait) {
    const termios Foreground = anotherProgramsSettings();
    startUnderShell(false, {SIGTTOU, SIGTTIN});
    readUntil("system");
    const int Status = endOfChild();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 255) << Status;
    expectSameSettings(terminalNow(), Foreground);
}

// Ctrl-Z typed at the prompt is the key, not a stop.
TEST_F(KeyPromptJobControl, ControlZIsAKey) {
    startUnderShell();
    readUntil("system");
    awaitKeyRead();
    const int Status = typeOneKey('\x1a');
    EXPECT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 255);
    expectSettingsRestored();
}

}  // namespace
}  // namespace kalendo::testing
