// The key prompt's wait on a POSIX terminal: one key, unechoed, in settings of
// its own that every way out of the wait puts back, whatever signal arrives
// (README: Departures).

#include "PosixDescriptors.hpp"
#include "platform/Platform.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace kalendo::platform {
namespace {

// The terminal as the wait took it and as it sets it, for the signal handlers
// that put the one or the other back; TerminalChanged while the key settings
// may stand on it.
termios SavedTerminal{};
termios KeyTerminal{};
volatile std::sig_atomic_t KeyWaitActive = 0;
volatile std::sig_atomic_t TerminalChanged = 0;
// Set where a stop could not be taken: the kernel throws away every signal
// that the first process of a PID namespace (a container's program) sends
// itself at its default action, a stop among them.
volatile std::sig_atomic_t StopThrownAway = 0;
constexpr pid_t FirstProcessOfANamespace = 1;

// The signals whose default action leaves the process running; every other
// catchable signal ends it, but for the stops, which are handled apart.
constexpr std::array<int, 4> SignalsThatDoNotEnd{SIGCHLD, SIGCONT, SIGURG, SIGWINCH};
constexpr std::array<int, 3> StopSignals{SIGTSTP, SIGTTIN, SIGTTOU};

// The actions replaced while the key is awaited, by signal number.
std::array<struct sigaction, NSIG> KeptActions{};
std::array<bool, NSIG> ActionReplaced{};

template <std::size_t Count>
bool isOneOf(int Signal, const std::array<int, Count>& Signals) {
    return std::find(Signals.begin(), Signals.end(), Signal) != Signals.end();
}

// The terminal may be set from the foreground of the controlling terminal, or
// when it is not the controlling one (no job control governs it here). From the
// background it may not, even where the kernel would let it (SIGTTOU ignored,
// or a handler running with every signal blocked): that would change the
// settings of whatever runs in the foreground. A group outside the process's
// PID namespace is 0 to it, its own as well as the terminal's: such an answer
// cannot be trusted, and counts as the background.
bool mayChangeTerminal() {
    const pid_t Foreground = tcgetpgrp(STDIN_FILENO);
    if (Foreground < 0) {
        return errno == ENOTTY;
    }
    const pid_t Own = getpgrp();
    return Foreground != 0 && Own != 0 && Foreground == Own;
}

// Puts back what the wait changed, where it may; errno is kept for the handlers.
void restoreTerminal() {
    const int KeptError = errno;
    if (TerminalChanged != 0 && mayChangeTerminal()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &SavedTerminal);
        TerminalChanged = 0;
    }
    errno = KeptError;
}

// Sets the key settings where it may: taken from the terminal as it is now when
// the wait holds none of its own there, as after a stop put them back.
void applyKeyTerminal() {
    const int KeptError = errno;
    if (KeyWaitActive != 0 && mayChangeTerminal()) {
        if (TerminalChanged == 0 && tcgetattr(STDIN_FILENO, &SavedTerminal) == 0) {
            // One key, unechoed, with Ctrl-C and the other control keys read as
            // keys, and Enter one too where the terminal drops carriage returns.
            KeyTerminal = SavedTerminal;
            KeyTerminal.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
            KeyTerminal.c_iflag &= ~static_cast<tcflag_t>(IXON | IGNCR);
            KeyTerminal.c_cc[VMIN] = 1;
            KeyTerminal.c_cc[VTIME] = 0;
            TerminalChanged = 1;
        }
        if (TerminalChanged != 0) {
            tcsetattr(STDIN_FILENO, TCSANOW, &KeyTerminal);
        }
    }
    errno = KeptError;
}

// Throws away keys typed before the prompt or after the key, only where the
// terminal is the wait's: from the background it would be the foreground's.
void flushKeys() {
    if (TerminalChanged != 0 && mayChangeTerminal()) {
        tcflush(STDIN_FILENO, TCIFLUSH);
    }
}

void setDefaultAction(int Signal);
void unblockSignal(int Signal);

// A signal that ends the process while the key is awaited must not leave the
// terminal without echo: put it back, then end as the signal would have, once
// it is unblocked here. Where the kernel throws the signal away, as it does for
// the first process of a PID namespace, the run ends with the status a shell
// gives a run that the signal ended.
extern "C" void restoreTerminalAndEnd(int Signal) {
    restoreTerminal();
    setDefaultAction(Signal);
    (void)kill(getpid(), Signal);
    unblockSignal(Signal);
    _exit(128 + Signal);
}

// Stops as Signal would have, and comes back here once continued. The signal
// is blocked again before the caller sets the terminal, so that a stop which
// that raises cannot enter the handler again.
void stopAsTheSignalWould(int Signal) {
    struct sigaction Stopping {};
    sigaction(Signal, nullptr, &Stopping);
    (void)std::signal(Signal, SIG_DFL);
    sigset_t Only;
    sigemptyset(&Only);
    sigaddset(&Only, Signal);
    sigprocmask(SIG_UNBLOCK, &Only, nullptr);
    (void)kill(getpid(), Signal);
    sigprocmask(SIG_BLOCK, &Only, nullptr);
    sigaction(Signal, &Stopping, nullptr);
}

// A stop puts the terminal back for whoever takes it over, and stops as the
// signal would have; once continued, the key is awaited in its settings again.
// In an orphaned process group the kernel discards the stop and the wait goes
// on; the first process of a PID namespace cannot stop at all, and says so to
// the wait.
extern "C" void restoreTerminalAndStop(int Signal) {
    const int KeptError = errno;
    restoreTerminal();
    if (getpid() == FirstProcessOfANamespace) {
        StopThrownAway = 1;
    } else {
        stopAsTheSignalWould(Signal);
    }
    applyKeyTerminal();
    errno = KeptError;
}

// Continued after a stop it could not catch, as SIGSTOP is, the program takes
// its settings back from whoever changed them meanwhile.
extern "C" void reapplyOnContinue(int /*Signal*/) {
    applyKeyTerminal();
}

#if defined(__linux__)
// The kernel's own record of a signal's action, read and written whole through
// the system call, for the two signals the C library reserves for itself and
// refuses to set: their default ends the process too. The record is copied from
// a signal whose handler the C library set, with the return path it provides.
struct KernelAction {
    alignas(16) std::array<unsigned char, 64> Bytes{};
};
constexpr std::size_t KernelSignalSetBytes = (NSIG - 1) / 8;
std::array<KernelAction, NSIG> KeptKernelActions{};
std::array<bool, NSIG> KernelActionReplaced{};

bool isReserved(int Signal) {
    return Signal >= 32 && Signal < SIGRTMIN;  // NOLINT: the C library's own range
}

bool kernelAction(int Signal, const KernelAction* Action, KernelAction* Kept) {
    return syscall(SYS_rt_sigaction, Signal, Action, Kept, KernelSignalSetBytes) == 0;
}

// Installs the handler that Model carries on a reserved signal whose action is
// untouched (the record all zero: the default, with nothing blocked).
bool replaceReserved(int Signal, int Model) {
    KernelAction Handler;
    KernelAction& Kept = KeptKernelActions[static_cast<std::size_t>(Signal)];
    const bool Untouched = kernelAction(Signal, nullptr, &Kept) &&
                           std::all_of(Kept.Bytes.begin(), Kept.Bytes.end(),
                                       [](unsigned char Byte) { return Byte == 0; });
    return Untouched && kernelAction(Model, nullptr, &Handler) &&
           kernelAction(Signal, &Handler, nullptr);
}
#endif

void setDefaultAction(int Signal) {
#if defined(__linux__)
    if (isReserved(Signal)) {
        kernelAction(Signal, &KeptKernelActions[static_cast<std::size_t>(Signal)], nullptr);
        return;
    }
#endif
    (void)std::signal(Signal, SIG_DFL);
}

void unblockSignal(int Signal) {
#if defined(__linux__)
    // Through the system call: the C library leaves its own two signals blocked.
    const std::uint64_t Only = std::uint64_t{1} << static_cast<unsigned>(Signal - 1);
    syscall(SYS_rt_sigprocmask, SIG_UNBLOCK, &Only, nullptr, KernelSignalSetBytes);
#else
    sigset_t Only;
    sigemptyset(&Only);
    sigaddset(&Only, Signal);
    sigprocmask(SIG_UNBLOCK, &Only, nullptr);
#endif
}

// Whether the wait reads again after a read that failed with Error: after a
// signal, but not from the background where the read cannot stop to wait for
// the foreground (it would be refused again at once); on a terminal left
// without blocking, once it is ready.
bool readAgain(int Error) {
    if (Error == EINTR) {
        const bool Stuck = StopThrownAway != 0 && !mayChangeTerminal();
        StopThrownAway = 0;
        return !Stuck;
    }
    return (Error == EAGAIN || Error == EWOULDBLOCK) && awaitReady(STDIN_FILENO, POLLIN);
}

// The handler for Signal while the key is awaited: none for a signal whose
// default leaves the process as it is.
using Handler = void (*)(int);
Handler guardFor(int Signal) {
    if (Signal == SIGKILL || Signal == SIGSTOP || isOneOf(Signal, SignalsThatDoNotEnd)) {
        return Signal == SIGCONT ? reapplyOnContinue : nullptr;
    }
    return isOneOf(Signal, StopSignals) ? restoreTerminalAndStop : restoreTerminalAndEnd;
}

// Every signal that would end or stop the process as things stand restores the
// terminal first; one that is ignored or caught already is left as it is. The
// handlers do not restart an interrupted read: the wait reads again itself.
void guardTerminal() {
    struct sigaction Guard {};
    sigfillset(&Guard.sa_mask);
    int Model = 0;  // a signal that now carries restoreTerminalAndEnd
    for (int Signal = 1; Signal < NSIG; ++Signal) {
        const auto At = static_cast<std::size_t>(Signal);
        Guard.sa_handler = guardFor(Signal);
        struct sigaction& Kept = KeptActions[At];
        ActionReplaced[At] = Guard.sa_handler != nullptr &&
                             sigaction(Signal, nullptr, &Kept) == 0 &&
                             (Kept.sa_flags & SA_SIGINFO) == 0 && Kept.sa_handler == SIG_DFL &&
                             sigaction(Signal, &Guard, nullptr) == 0;
        if (ActionReplaced[At] && Model == 0 && Guard.sa_handler == restoreTerminalAndEnd) {
            Model = Signal;
        }
    }
#if defined(__linux__)
    for (int Signal = 1; Signal < NSIG && Model != 0; ++Signal) {
        if (isReserved(Signal)) {
            KernelActionReplaced[static_cast<std::size_t>(Signal)] = replaceReserved(Signal, Model);
        }
    }
#endif
}

void releaseTerminalGuard() {
    for (int Signal = 1; Signal < NSIG; ++Signal) {
        const auto At = static_cast<std::size_t>(Signal);
        if (ActionReplaced[At]) {
            sigaction(Signal, &KeptActions[At], nullptr);
        }
#if defined(__linux__)
        if (KernelActionReplaced[At]) {
            kernelAction(Signal, &KeptKernelActions[At], nullptr);
        }
#endif
    }
}

}  // namespace

void waitForKey() {
    if (isatty(STDIN_FILENO) == 0) {
        return;
    }
    guardTerminal();
    KeyWaitActive = 1;
    applyKeyTerminal();

    const timespec Pause{0, static_cast<long>(KeyPauseMilliseconds) * 1'000'000};
    nanosleep(&Pause, nullptr);
    flushKeys();
    char Key = 0;
    while (read(STDIN_FILENO, &Key, 1) < 0 && readAgain(errno)) {
    }
    flushKeys();

    // No handler may take the terminal again once it is being put back.
    KeyWaitActive = 0;
    restoreTerminal();
    releaseTerminalGuard();
}

}  // namespace kalendo::platform
