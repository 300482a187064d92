// The key prompt after a run-time error report, on a terminal: one key ends
// it unechoed and the terminal is left as it was, whatever the run meets
// while it waits (a hang-up, a signal, a stop, the background, a terminal it
// does not control). The wait itself is the POSIX platform's
// (platform/posix/KeyWait.cpp); the error probe raises the report.

#include "platform/Platform.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"
#include "tests/support/TerminalHarness.hpp"

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <sys/ioctl.h>
#include <sys/syscall.h>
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

struct KeyRow {
    std::string Name;
    char Key;
    tcflag_t InputFlags = 0;  // the terminal's own, added before the run
};

class KeyPromptKey : public KeyPrompt, public ::testing::WithParamInterface<KeyRow> {};

// Every key is the key, also one that the terminal would take for itself in
// its own settings: a signal (ISIG), a stop or start of output (IXON), the
// next key quoted (IEXTEN), the end of a line (ICANON), or Enter on a terminal
// that drops carriage returns (IGNCR, as some serial consoles are set).
TEST_P(KeyPromptKey, EndsTheWait) {
    termios Own = Before;
    Own.c_iflag |= GetParam().InputFlags;
    leaveTerminalAs(Own);
    startAtThePrompt();
    expectKeyEndsTheRun(GetParam().Key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPromptKey,
    ::testing::Values(KeyRow{"Letter", 'k'}, KeyRow{"ControlC", '\x03'},
                      KeyRow{"ControlBackslash", '\x1c'}, KeyRow{"ControlS", '\x13'},
                      KeyRow{"ControlQ", '\x11'}, KeyRow{"ControlV", '\x16'},
                      KeyRow{"ControlD", '\x04'}, KeyRow{"Enter", '\r'},
                      KeyRow{"EnterWhereCarriageReturnsAreDropped", '\r', IGNCR}),
    RowName);

// During the wait the terminal keeps every setting of its own but the six
// the key needs off: lines, echo, signals, the extended keys, output flow
// control and dropped carriage returns; it reads one byte at a time, without a
// time-out.
TEST_F(KeyPrompt, TakesItsKeySettingsFromTheTerminalsOwn) {
    termios Unusual = Before;
    Unusual.c_iflag |= IXANY | IUTF8 | IGNCR;
    Unusual.c_lflag |= ECHOCTL | TOSTOP;
    Unusual.c_cflag |= PARENB;
    Unusual.c_cc[VERASE] = 0x08;
    Unusual.c_cc[VMIN] = 5;
    Unusual.c_cc[VTIME] = 7;
    leaveTerminalAs(Unusual);
    startAtThePrompt();
    termios During{};
    ASSERT_EQ(tcgetattr(Slave, &During), 0);
    EXPECT_EQ(During.c_iflag, Before.c_iflag & ~static_cast<tcflag_t>(IXON | IGNCR));
    EXPECT_EQ(During.c_oflag, Before.c_oflag);
    EXPECT_EQ(During.c_cflag, Before.c_cflag);
    EXPECT_EQ(During.c_lflag,
              Before.c_lflag & ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN));
    for (std::size_t Index = 0; Index < NCCS; ++Index) {
        const cc_t Wanted = Index == VMIN ? 1 : Index == VTIME ? 0 : Before.c_cc[Index];
        EXPECT_EQ(During.c_cc[Index], Wanted) << "c_cc[" << Index << "]";
    }
    expectKeyEndsTheRun('k');
}

// A terminal left by another program to return a read at once, with nothing
// typed (VMIN 0, VTIME 0), still gets a real wait for the key.
TEST_F(KeyPrompt, WaitsOnATerminalLeftNotToWaitForAByte) {
    termios NoMinimum = Before;
    NoMinimum.c_cc[VMIN] = 0;
    NoMinimum.c_cc[VTIME] = 0;
    leaveTerminalAs(NoMinimum);
    startAtThePrompt();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(stillRunning()) << "ended without a key";
    expectKeyEndsTheRun('k');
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

// What the child's system call is now, by its number; -1 when it is in none.
long currentCall(pid_t Process) {
    const std::string Call =
        fileBytes("/proc/" + std::to_string(Process) + "/syscall").value_or("");
    return !Call.empty() && Call[0] >= '0' && Call[0] <= '9' ? std::stol(Call) : -1;
}

bool isPause(long Call) {
    return Call == SYS_nanosleep || Call == SYS_clock_nanosleep;
}

// A key typed during the pause before the read is thrown away with the keys
// typed before the prompt: the wait goes on until the next one. The program
// is stopped in its pause while the key is typed, so that the key cannot come
// too late; where the stop comes after the pause, the run is tried again. A
// program that never pauses there fails, whatever the machine's load.
TEST_F(KeyPrompt, ThrowsAwayAKeyTypedDuringThePause) {
    for (int Attempt = 0; Attempt < 20; ++Attempt) {
        Output.clear();
        start();
        readUntil("system");
        awaitKeyMode();
        for (int Try = 0; Try < 1000 && !isPause(currentCall(Child)); ++Try) {
            std::this_thread::yield();
        }
        kill(Child, SIGSTOP);
        siginfo_t Stopped{};
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(Child), &Stopped, WSTOPPED | WEXITED | WNOWAIT),
                  0);
        ASSERT_EQ(Stopped.si_code, CLD_STOPPED) << "the program ended before the key";
        if (!isPause(currentCall(Child))) {
            kill(Child, SIGCONT);
            (void)pressUntilEnded('k');
            continue;
        }
        ASSERT_EQ(write(Master, "p", 1), 1);
        kill(Child, SIGCONT);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(stillRunning()) << "the key typed during the pause ended the wait";
        expectKeyEndsTheRun('k');
        return;
    }
    FAIL() << "in twenty runs the program was never seen in a pause between taking its key "
              "settings and throwing the early keys away";
}

// A continue between the terminal put back and the guard released (here at
// every change of a signal's action, which the release is made of) finds the
// wait over: the terminal keeps the settings it was given back.
TEST_F(KeyPrompt, AContinueWhileTheGuardIsReleasedLeavesTheTerminalAsBefore) {
    if (std::string(KALENDO_STRACE_PATH).empty()) {
        GTEST_SKIP() << "needs strace to send SIGCONT at each change of an action";
    }
    start({KALENDO_STRACE_PATH, "-qq", "-o", "/dev/null", "-e", "trace=rt_sigaction", "-e",
           "inject=rt_sigaction:signal=SIGCONT", probePath(), "6"},
          {"ASAN_OPTIONS=detect_leaks=0"});  // the leak checker cannot run traced
    readUntil("system");
    awaitKeyMode();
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

struct SignalRow {
    std::string Name;
    int Signal;
    PidNamespace Place;
};

// Every signal from 1 to the last real-time one, sent to the program as it was
// started and, as a container's program is, to the first process of a PID
// namespace of its own.
std::vector<SignalRow> everySignal() {
    std::vector<SignalRow> Rows;
    for (const PidNamespace Place : {PidNamespace::None, PidNamespace::FirstProcess}) {
        for (int Signal = 1; Signal <= SIGRTMAX; ++Signal) {
            const char* const Abbreviation = sigabbrev_np(Signal);
            const std::string Name =
                Abbreviation != nullptr ? Abbreviation : "Signal" + std::to_string(Signal);
            Rows.push_back({Place == PidNamespace::None ? Name : "FirstProcessOfANamespace_" + Name,
                            Signal, Place});
        }
    }
    return Rows;
}

class KeyPromptSignal : public KeyPrompt, public ::testing::WithParamInterface<SignalRow> {};

// Every signal, the two the C library keeps for itself included: one that ends
// the process puts the terminal back first and then ends it as that signal
// does; one that does not end it leaves the wait going, in its own settings,
// until a key ends it. The kernel throws away the signal that the first
// process of a PID namespace sends itself, so there the run ends with 128 plus
// the signal's number, as a shell tells a run the signal ended.
TEST_P(KeyPromptSignal, DuringTheWaitLeavesTheTerminalAsItWas) {
    const auto [Name, Signal, Place] = GetParam();
    if (Place != PidNamespace::None && !pidNamespacesCanBeMade()) {
        GTEST_SKIP() << "no PID namespace can be made here (needs root or user namespaces)";
    }
    start({probePath(), "6"}, DefaultEnvironment, Controlling::ThisTerminal, Place);
    readUntil("system");
    awaitKeyMode();
    kill(Program, Signal);
    int Status = 0;
    switch (effectOf(Signal)) {
    case SignalEffect::Kills:
        Status = endOfChild();
        EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL);
        return;
    case SignalEffect::Ends:
        Status = endOfChild();
        if (Place == PidNamespace::None) {
            EXPECT_TRUE(WIFSIGNALED(Status)) << "status " << Status;
            EXPECT_EQ(WTERMSIG(Status), Signal);
        } else {
            EXPECT_TRUE(WIFEXITED(Status)) << "status " << Status;
            EXPECT_EQ(WEXITSTATUS(Status), 128 + Signal);
        }
        break;
    case SignalEffect::Stops:
        kill(Program, SIGCONT);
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

INSTANTIATE_TEST_SUITE_P(Signals, KeyPromptSignal, ::testing::ValuesIn(everySignal()), RowName);

// Started under nohup, with SIGHUP ignored, the C library's own two signals
// still end the wait by their default action, the terminal put back first.
TEST_F(KeyPrompt, UnderNohupTheLibrarysOwnSignalsStillEndTheWait) {
    for (const int Signal : {32, 33}) {
        SCOPED_TRACE("signal " + std::to_string(Signal));
        Output.clear();
        IgnoredAtStart = {SIGHUP};
        start();
        readUntil("system");
        awaitKeyMode();
        kill(Program, Signal);
        const int Status = endOfChild();
        EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == Signal) << "status " << Status;
        expectSettingsRestored();
    }
}

// Stopped by a stop signal, the program puts the terminal back before it stops;
// continued, it takes the key in its own settings again, and so each time.
TEST_F(KeyPromptJobControl, AStopPutsTheTerminalBackAndContinuingTakesItAgain) {
    startUnderShell();
    readUntil("system");
    for (int Stop = 1; Stop <= 2; ++Stop) {
        SCOPED_TRACE("stop " + std::to_string(Stop));
        awaitKeyRead();
        kill(Program, SIGTSTP);
        ASSERT_TRUE(reachesState('T')) << "the stop did not stop the program";
        expectSettingsRestored();
        kill(Program, SIGCONT);
        ASSERT_TRUE(reachesState('S')) << "the program did not go on";
    }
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

// Where the program runs in a PID namespace that does not hold its process
// group (as under unshare -fp), the terminal's foreground group and its own
// are both 0 to it: an answer that cannot be trusted, which counts as the
// background. Started there in the background with SIGTTOU ignored, it leaves
// the foreground's settings and its typed-ahead line alone; as the namespace's
// first process, which cannot stop, its read from the background ends the
// wait, without a loop, SIGTTOU ignored or at its default.
struct BackgroundRow {
    std::string Name;
    PidNamespace Place;
    std::vector<int> Ignored;
};

class KeyPromptBackgroundNamespace : public StandInShell,
                                     public ::testing::WithParamInterface<BackgroundRow> {};

TEST_P(KeyPromptBackgroundNamespace, LeavesTheForegroundsTerminalAlone) {
    if (!pidNamespacesCanBeMade()) {
        GTEST_SKIP() << "no PID namespace can be made here (needs root or user namespaces)";
    }
    const auto& [Name, Place, Ignored] = GetParam();
    const termios Foreground = anotherProgramsSettings();
    const std::string TypedAhead = "typed ahead\n";
    ASSERT_EQ(write(Master, TypedAhead.data(), TypedAhead.size()),
              static_cast<ssize_t>(TypedAhead.size()));
    startUnderShell(false, Ignored, Place);
    readUntil("system");
    ASSERT_TRUE(shellTells('T')) << "the read in the background did not stop the job";
    expectSameSettings(terminalNow(), Foreground);
    if (Place == PidNamespace::FirstProcess) {
        // The job's waiting process stopped with it; continued, it hands on the end.
        kill(Program, SIGCONT);
        const int Status = endOfChild();
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 255) << "status " << Status;
    } else {
        kill(-Program, SIGKILL);
        (void)endOfChild();
    }
    expectSameSettings(terminalNow(), Foreground);
    ASSERT_EQ(fcntl(Slave, F_SETFL, fcntl(Slave, F_GETFL) | O_NONBLOCK), 0);
    std::array<char, 64> Line{};
    const ssize_t Got = read(Slave, Line.data(), Line.size());
    EXPECT_EQ(std::string(Line.data(), static_cast<std::size_t>(std::max<ssize_t>(Got, 0))),
              TypedAhead)
        << "the foreground's typed-ahead line was thrown away";
}

INSTANTIATE_TEST_SUITE_P(
    Namespaces, KeyPromptBackgroundNamespace,
    ::testing::Values(
        BackgroundRow{"LaterProcessOutputStopsIgnored", PidNamespace::LaterProcess, {SIGTTOU}},
        BackgroundRow{"FirstProcessOutputStopsIgnored", PidNamespace::FirstProcess, {SIGTTOU}},
        BackgroundRow{"FirstProcessOutputStopsAtTheirDefault", PidNamespace::FirstProcess, {}}),
    RowName);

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

// Standard output a terminal and standard input not: the report, with no
// prompt and no wait.
TEST(KeyPromptRedirected, WithInputRedirectedThereIsNoPrompt) {
    int Master = -1;
    int Slave = -1;
    ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
    const pid_t Child = fork();
    if (Child == 0) {
        const int Null = open("/dev/null", O_RDONLY);
        dup2(Null, STDIN_FILENO);
        dup2(Slave, STDOUT_FILENO);
        replaceProcess({probePath(), "6"}, {});
    }
    close(Slave);
    int Status = 0;
    waitpid(Child, &Status, 0);
    std::string Output;
    char Buffer[256];
    pollfd Ready{Master, POLLIN, 0};
    while (poll(&Ready, 1, 0) > 0 && (Ready.revents & POLLIN) != 0) {
        const ssize_t Got = read(Master, Buffer, sizeof Buffer);
        if (Got <= 0) {
            break;
        }
        Output.append(Buffer, static_cast<std::size_t>(Got));
    }
    close(Master);
    EXPECT_EQ(WEXITSTATUS(Status), 255);
    EXPECT_EQ(Output.find("Hit any key"), std::string::npos) << Output;
}

// The kernel's record of every signal's action, read whole through the system
// call, the C library's own signals included.
std::vector<std::array<unsigned char, 64>> kernelActions() {
    std::vector<std::array<unsigned char, 64>> Actions(NSIG);
    for (int Signal = 1; Signal < NSIG; ++Signal) {
        syscall(SYS_rt_sigaction, Signal, nullptr, Actions[static_cast<std::size_t>(Signal)].data(),
                (NSIG - 1) / 8);
    }
    return Actions;
}

extern "C" void ignoredForTheTest(int /*Signal*/) {}

// The wait, in a process of its own: every signal's action afterwards is what
// it was before, a handler, an ignored signal and a default alike.
TEST_F(KeyPrompt, WaitForKeyPutsBackEverySignalsAction) {
    Child = fork();
    if (Child == 0) {
        setsid();
        ioctl(Slave, TIOCSCTTY, 0);
        dup2(Slave, STDIN_FILENO);
        close(Master);
        useDefaultSignals();
        signal(SIGUSR1, ignoredForTheTest);
        signal(SIGTERM, SIG_IGN);
        const auto Before = kernelActions();
        platform::waitForKey();
        const auto After = kernelActions();
        int Changed = 0;
        for (int Signal = 1; Signal < NSIG; ++Signal) {
            if (Before[static_cast<std::size_t>(Signal)] !=
                After[static_cast<std::size_t>(Signal)]) {
                std::fprintf(stderr, "the action of signal %d changed\n", Signal);
                ++Changed;
            }
        }
        _exit(Changed == 0 ? 0 : 1);
    }
    awaitKeyMode();
    const int Status = pressUntilEnded('k');
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "status " << Status;
    expectSettingsRestored();
}

}  // namespace
}  // namespace kalendo::testing
