#pragma once
// The terminal the key prompt's tests run the program on: a pseudo-terminal on
// its standard input and output, and a stand-in shell with job control over it.

#include "ChildProcess.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kalendo::testing {

// Which terminal the program's session controls: this one, none, or another.
enum class Controlling : std::uint8_t { ThisTerminal, None, Another };

// Where the program runs: as it was started, or inside a PID namespace of its
// own (as a container runs it), as that namespace's first process or as a
// later one under a first that waits for it.
enum class PidNamespace : std::uint8_t { None, FirstProcess, LaterProcess };

// How a child ended, handed on as this process's own end: the same status, or
// the same signal. The first process of a PID namespace cannot end by a signal
// it sends itself, so there a signal becomes 128 plus its number.
[[noreturn]] inline void endAs(pid_t Child) {
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(Status) && getpid() != 1) {
        signal(WTERMSIG(Status), SIG_DFL);
        kill(getpid(), WTERMSIG(Status));
    }
    _exit(WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status));
}

// True where this process may make a PID namespace, as root or in a user
// namespace of its own.
inline bool pidNamespacesCanBeMade() {
    const pid_t Trial = fork();
    if (Trial == 0) {
        _exit(unshare(CLONE_NEWPID) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0 ? 0 : 1);
    }
    int Status = 0;
    waitpid(Trial, &Status, 0);
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// In a child about to start the program: runs Start (which does not return)
// in a process of a new PID namespace at Place and ends as that process ends,
// or at Place None here. Start's process, as this one sees it, goes to Told
// where that is open.
[[noreturn]] inline void startInPidNamespace(PidNamespace Place, int Told,
                                             const std::function<void()>& Start) {
    const auto tell = [Told](pid_t Process) {
        if (Told >= 0) {
            (void)!write(Told, &Process, sizeof Process);
        }
    };
    if (Place == PidNamespace::None) {
        tell(getpid());
        Start();
        _exit(127);
    }
    if (unshare(CLONE_NEWPID) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) {
        _exit(126);
    }
    const pid_t First = fork();
    if (First == 0) {
        if (Place == PidNamespace::LaterProcess) {
            const pid_t Later = fork();
            if (Later == 0) {
                Start();
            }
            endAs(Later);
        }
        Start();
    }
    tell(First);
    endAs(First);
}

// A pseudo-terminal on standard input and output, raw output so the bytes read
// are the bytes written.
class PseudoTerminal : public ::testing::Test {
protected:
    inline static const std::vector<std::string> DefaultEnvironment{
        "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0"};

    void SetUp() override {
        ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
        termios Settings{};
        tcgetattr(Slave, &Settings);
        Settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(Slave, TCSANOW, &Settings);
        tcgetattr(Slave, &Before);
    }
    void TearDown() override {
        for (const int Descriptor : {Master, Slave, OtherTerminal}) {
            if (Descriptor >= 0) {
                close(Descriptor);
            }
        }
    }

    // Starts Words on the terminal, with no core file for a signal that would write one.
    // A sanitized build leaves the processor faults' signals to the program, as
    // every other build does.
    // In a PID namespace (pidNamespacesCanBeMade) the program is the first
    // process there, and Program is it.
    void start(const std::vector<std::string>& Words = {probePath(), "6"},
               const std::vector<std::string>& Environment = DefaultEnvironment,
               Controlling Session = Controlling::ThisTerminal,
               PidNamespace Place = PidNamespace::None) {
        int OtherMaster = -1;
        int OtherSlave = -1;
        if (Session == Controlling::Another) {
            EXPECT_EQ(openpty(&OtherMaster, &OtherSlave, nullptr, nullptr, nullptr), 0);
        }
        int Told[2];
        EXPECT_EQ(pipe(Told), 0);
        Child = fork();
        if (Child == 0) {
            close(Told[0]);
            const rlimit NoCore{0, 0};
            setrlimit(RLIMIT_CORE, &NoCore);
            useDefaultSignals();
            for (const int Signal : IgnoredAtStart) {
                signal(Signal, SIG_IGN);
            }
            startInPidNamespace(Place, Told[1], [&] {
                setsid();
                if (Session != Controlling::None) {
                    ioctl(Session == Controlling::Another ? OtherSlave : Slave, TIOCSCTTY, 0);
                }
                dup2(Slave, STDIN_FILENO);
                dup2(Slave, STDOUT_FILENO);
                close(Master);
                replaceProcess(Words, Environment);
            });
        }
        close(Told[1]);
        EXPECT_EQ(read(Told[0], &Program, sizeof Program), static_cast<ssize_t>(sizeof Program));
        close(Told[0]);
        OtherTerminal = OtherMaster;  // kept open for the run: its hang-up would end the program
        if (OtherSlave >= 0) {
            close(OtherSlave);
        }
    }

    // The terminal as another program left it before the run: Settings, which
    // the run is to leave it in again.
    void leaveTerminalAs(const termios& Settings) {
        ASSERT_EQ(tcsetattr(Slave, TCSANOW, &Settings), 0);
        ASSERT_EQ(tcgetattr(Slave, &Before), 0);
    }

    // Starts the error probe and waits until it prompts, in its key settings.
    void startAtThePrompt() {
        start();
        readUntil("system");
        awaitKeyMode();
    }

    // Reads until the output ends with Text or the child has been silent for a while.
    void readUntil(const std::string& Text) {
        char Buffer[256];
        pollfd Ready{Master, POLLIN, 0};
        while (!Output.ends_with(Text) && poll(&Ready, 1, 10000) > 0) {
            const ssize_t Got = read(Master, Buffer, sizeof Buffer);
            if (Got <= 0) {
                return;
            }
            Output.append(Buffer, static_cast<std::size_t>(Got));
        }
    }

    // The key is awaited once echo is off.
    void awaitKeyMode() {
        termios Now{};
        for (int Try = 0; Try < 1000; ++Try) {
            tcgetattr(Master, &Now);
            if ((Now.c_lflag & ECHO) == 0) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the terminal never left echo mode";
    }

    // Sends Key until the child has ended, for ten seconds at most; the program
    // discards keys typed too early. A child that outlasts them is ended, and
    // the test fails.
    int pressUntilEnded(char Key) {
        int Status = 0;
        for (int Try = 0; Try < 500; ++Try) {
            if (write(Master, &Key, 1) != 1) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (waitpid(Child, &Status, WNOHANG) == Child) {
                return Status;
            }
        }
        return endOfChild();
    }

    // True while the child has not ended.
    [[nodiscard]] bool stillRunning() const {
        int Status = 0;
        return waitpid(Child, &Status, WNOHANG) == 0;
    }

    // Waits for the child to end, at most ten seconds; then ends it and fails.
    int endOfChild() {
        int Status = 0;
        for (int Try = 0; Try < 1000; ++Try) {
            if (waitpid(Child, &Status, WNOHANG) == Child) {
                return Status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(Child, SIGKILL);
        waitpid(Child, &Status, 0);
        ADD_FAILURE() << "the program did not end";
        return Status;
    }

    // Key ends the wait: the run ends with status 255, the terminal as it was.
    void expectKeyEndsTheRun(char Key) {
        const int Status = pressUntilEnded(Key);
        EXPECT_TRUE(WIFEXITED(Status));
        EXPECT_EQ(WEXITSTATUS(Status), 255);
        expectSettingsRestored();
    }

    void expectSettingsRestored() {
        termios After{};
        ASSERT_EQ(tcgetattr(Slave, &After), 0);
        EXPECT_EQ(After.c_iflag, Before.c_iflag);
        EXPECT_EQ(After.c_oflag, Before.c_oflag);
        EXPECT_EQ(After.c_lflag, Before.c_lflag);
        EXPECT_EQ(After.c_cflag, Before.c_cflag);
        EXPECT_EQ(std::memcmp(After.c_cc, Before.c_cc, sizeof After.c_cc), 0);
    }

    int Master = -1;
    int Slave = -1;
    int OtherTerminal = -1;  // the master of the program's controlling terminal, when another
    pid_t Child = -1;        // the test's child, whose end is the program's
    pid_t Program = -1;      // the program itself, as the test sees it
    std::vector<int> IgnoredAtStart;  // signals the program starts with ignored, as under nohup
    termios Before{};
    std::string Output;
};

// The wait stopped and continued from outside, as a shell's job control does:
// the program leads a process group of its own in the foreground, under a
// session leader that waits for it as a shell would, tells each time it stops
// ('T'), and on a command gives the terminal to its own group ('b', as when
// the job is put in the background) or to the job's ('f'), saying when done ('a').
class StandInShell : public PseudoTerminal {
protected:
    void TearDown() override {
        for (const int Descriptor : {ShellCommands, ShellEvents}) {
            if (Descriptor >= 0) {
                close(Descriptor);
            }
        }
        PseudoTerminal::TearDown();
    }

    // Starts the error probe under the stand-in shell, in the foreground or the
    // background, with the signals Ignored ignored, at Place; Program is the
    // job's process (in a PID namespace, the one that waits for the probe).
    void startUnderShell(bool InForeground = true, const std::vector<int>& Ignored = {},
                         PidNamespace Place = PidNamespace::None) {
        int Commands[2];
        int Events[2];
        ASSERT_EQ(pipe(Commands), 0);
        ASSERT_EQ(pipe(Events), 0);
        Child = fork();
        if (Child == 0) {
            close(Commands[1]);
            close(Events[0]);
            runShell(Commands[0], Events[1], InForeground, Ignored, Place);
        }
        close(Commands[0]);
        close(Events[1]);
        ShellCommands = Commands[1];
        ShellEvents = Events[0];
        ASSERT_EQ(read(ShellEvents, &Program, sizeof Program),
                  static_cast<ssize_t>(sizeof Program));
    }

    // The stand-in shell, in the child: the job first, its process told on Events.
    [[noreturn]] void runShell(int Commands, int Events, bool InForeground,
                               const std::vector<int>& Ignored, PidNamespace Place) {
        useDefaultSignals();
        setsid();
        ioctl(Slave, TIOCSCTTY, 0);
        int Go[2];
        if (pipe(Go) != 0) {
            _exit(126);
        }
        const pid_t Job = fork();
        if (Job == 0) {
            setpgid(0, 0);
            char Byte = 0;
            if (read(Go[0], &Byte, 1) != 1) {  // until the shell has given it the terminal
                _exit(126);
            }
            dup2(Slave, STDIN_FILENO);
            dup2(Slave, STDOUT_FILENO);
            close(Master);
            for (const int Signal : Ignored) {
                signal(Signal, SIG_IGN);
            }
            startInPidNamespace(Place, -1, [] { replaceProcess({probePath(), "6"}, {}); });
        }
        setpgid(Job, Job);
        signal(SIGTTOU, SIG_IGN);
        if (InForeground) {
            tcsetpgrp(Slave, Job);
        }
        if (write(Go[1], "g", 1) != 1 ||
            write(Events, &Job, sizeof Job) != static_cast<ssize_t>(sizeof Job)) {
            _exit(126);
        }
        for (;;) {
            int Status = 0;
            if (waitpid(Job, &Status, WUNTRACED | WNOHANG) == Job) {
                if (!WIFSTOPPED(Status)) {
                    _exit(WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status));
                }
                tell(Events, 'T');
            }
            pollfd Ready{Commands, POLLIN, 0};
            char Command = 0;
            if (poll(&Ready, 1, 5) > 0) {
                if (read(Commands, &Command, 1) != 1) {
                    Commands = -1;  // the test is done with it
                    continue;
                }
                tcsetpgrp(Slave, Command == 'f' ? Job : getpgrp());
                tell(Events, 'a');
            }
        }
    }

    static void tell(int Events, char Event) {
        if (write(Events, &Event, 1) != 1) {
            _exit(126);
        }
    }

    // True once the shell has told Wanted; what it told before is passed over.
    [[nodiscard]] bool shellTells(char Wanted) const {
        char Event = 0;
        pollfd Ready{ShellEvents, POLLIN, 0};
        while (poll(&Ready, 1, 10000) > 0 && read(ShellEvents, &Event, 1) == 1) {
            if (Event == Wanted) {
                return true;
            }
        }
        return false;
    }

    // The shell gives the terminal to its own group ('b') or the job's ('f').
    void shellGivesTheTerminal(char Command) const {
        ASSERT_EQ(write(ShellCommands, &Command, 1), 1);
        ASSERT_TRUE(shellTells('a'));
    }

    [[nodiscard]] termios terminalNow() const {
        termios Now{};
        tcgetattr(Slave, &Now);
        return Now;
    }

    // The wait stopped from outside, then put in the background while another
    // program runs in the foreground with its own settings, which are returned;
    // there the wait has tried to read and stopped again.
    termios stopThenPutInTheBackground() {
        startUnderShell();
        readUntil("system");
        awaitKeyRead();
        kill(Program, SIGTSTP);
        EXPECT_TRUE(shellTells('T')) << "the stop did not stop the program";
        shellGivesTheTerminal('b');
        const termios Foreground = anotherProgramsSettings();
        kill(Program, SIGCONT);
        EXPECT_TRUE(shellTells('T')) << "the read in the background did not stop it";
        return Foreground;
    }

    // Settings of another program in the foreground, without echo or lines, set.
    [[nodiscard]] termios anotherProgramsSettings() const {
        termios Foreground = Before;
        Foreground.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
        setTerminal(Foreground);
        return Foreground;
    }

    // Ended in the background by SIGTERM (kill %1, which continues it too), the
    // program has left the foreground's settings as they are.
    void expectEndedThereLeaving(const termios& Foreground) {
        kill(Program, SIGTERM);
        kill(Program, SIGCONT);
        const int Status = endOfChild();
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 128 + SIGTERM) << Status;
        expectSameSettings(terminalNow(), Foreground);
    }

    static void expectSameSettings(const termios& Now, const termios& Wanted) {
        EXPECT_EQ(Now.c_iflag, Wanted.c_iflag);
        EXPECT_EQ(Now.c_lflag, Wanted.c_lflag);
        EXPECT_EQ(std::memcmp(Now.c_cc, Wanted.c_cc, sizeof Now.c_cc), 0);
    }

    // True once the program's state in /proc is Wanted ('T' stopped, 'S' waiting).
    [[nodiscard]] bool reachesState(char Wanted) const {
        const std::string Path = "/proc/" + std::to_string(Program) + "/stat";
        for (int Try = 0; Try < 1000; ++Try) {
            const std::string Stat = fileBytes(Path).value_or("");
            const std::size_t Close = Stat.rfind(')');
            if (Close != std::string::npos && Close + 2 < Stat.size() &&
                Stat[Close + 2] == Wanted) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Types one key and waits for the shell to end with the program.
    int typeOneKey(char Key) {
        EXPECT_EQ(write(Master, &Key, 1), 1);
        int Status = 0;
        for (int Try = 0; Try < 500 && waitpid(Child, &Status, WNOHANG) == 0; ++Try) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (waitpid(Child, &Status, WNOHANG) == 0) {
            kill(Program, SIGKILL);
            waitpid(Child, &Status, 0);
            ADD_FAILURE() << "one key did not end the wait";
        }
        return Status;
    }

    void setTerminal(const termios& Settings) const { tcsetattr(Slave, TCSANOW, &Settings); }

    // The key is awaited in its read: past the pause and the flush before it,
    // which throw away keys typed too early, so that a key typed from here on
    // is the one it takes. Before that, a stop would leave the program to go
    // on through them once it is continued.
    void awaitKeyRead() {
        awaitKeyMode();
        const std::string Path = "/proc/" + std::to_string(Program) + "/syscall";
        for (int Try = 0; Try < 1000; ++Try) {
            const std::string Call = fileBytes(Path).value_or("");
            if (!Call.empty() && Call[0] >= '0' && Call[0] <= '9' && std::stol(Call) == SYS_read) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the program never waited in its read of the key";
    }

    // Once the key is awaited again, one key ends the wait, and it is not echoed.
    void expectOneKeyEndsTheWaitUnechoed() {
        awaitKeyRead();
        const std::size_t Prompted = Output.size();
        const int Status = typeOneKey('k');
        readUntil("\n");
        EXPECT_TRUE(WIFEXITED(Status));
        EXPECT_EQ(WEXITSTATUS(Status), 255);
        EXPECT_EQ(Output.substr(Prompted), "\r\n") << "the key was echoed";
        expectSettingsRestored();
    }

    int ShellCommands = -1;
    int ShellEvents = -1;
};

}  // namespace kalendo::testing
