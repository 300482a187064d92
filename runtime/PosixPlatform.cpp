// The operating system beneath the run-time services, on POSIX systems.

#include "Platform.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>

extern "C" {
// Set by the system's linker at the first byte of the executable's image.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern const char __executable_start[];
extern char** environ;  // NOLINT(readability-identifier-naming,readability-redundant-declaration)
}

namespace kalendo::platform {
namespace {

// The terminal settings in force before waitForKey changed them, for the
// signal handler that puts them back.
termios SavedTerminal{};
volatile std::sig_atomic_t TerminalChanged = 0;

// The signals whose default action leaves the process running (or only stops
// it); every other catchable signal ends it.
constexpr std::array<int, 7> SignalsThatDoNotEnd{SIGCHLD, SIGCONT, SIGTSTP, SIGTTIN,
                                                 SIGTTOU, SIGURG,  SIGWINCH};

// The actions replaced while the key is awaited, by signal number.
std::array<struct sigaction, NSIG> KeptActions{};
std::array<bool, NSIG> ActionReplaced{};

// Keys typed before the prompt could be read are thrown away after this pause.
constexpr timespec KeyPause{0, 50'000'000};  // 50 ms

// A line up to this long is gathered and handed over with a single write.
constexpr std::size_t GatherCapacity = 512;

void restoreTerminal() {
    if (TerminalChanged != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &SavedTerminal);
        TerminalChanged = 0;
    }
}

// A signal that ends the process while the key is awaited must not leave the
// terminal without echo: put it back, then end as the signal would have.
extern "C" void restoreTerminalAndRaise(int Signal) {
    restoreTerminal();
    (void)std::signal(Signal, SIG_DFL);
    (void)std::raise(Signal);
}

bool endsTheProcess(int Signal) {
    return Signal != SIGKILL && Signal != SIGSTOP &&
           std::find(SignalsThatDoNotEnd.begin(), SignalsThatDoNotEnd.end(), Signal) ==
               SignalsThatDoNotEnd.end();
}

// Every signal that would end the process as things stand restores the
// terminal first; one that is ignored or caught already is left as it is.
void guardTerminal() {
    struct sigaction Restoring {};
    Restoring.sa_handler = restoreTerminalAndRaise;
    sigfillset(&Restoring.sa_mask);
    for (int Signal = 1; Signal < NSIG; ++Signal) {
        struct sigaction& Kept = KeptActions[static_cast<std::size_t>(Signal)];
        ActionReplaced[static_cast<std::size_t>(Signal)] =
            endsTheProcess(Signal) && sigaction(Signal, nullptr, &Kept) == 0 &&
            (Kept.sa_flags & SA_SIGINFO) == 0 && Kept.sa_handler == SIG_DFL &&
            sigaction(Signal, &Restoring, nullptr) == 0;
    }
}

void releaseTerminalGuard() {
    for (int Signal = 1; Signal < NSIG; ++Signal) {
        if (ActionReplaced[static_cast<std::size_t>(Signal)]) {
            sigaction(Signal, &KeptActions[static_cast<std::size_t>(Signal)], nullptr);
        }
    }
}

WriteOutcome outcomeOf(int Error) {
    return Error == ENOSPC || Error == EDQUOT ? DiskFullError : DeviceFailureError;
}

// Waits until a descriptor opened without blocking is ready for Events.
bool awaitReady(int Descriptor, short Events) {
    pollfd Waiting{Descriptor, Events, 0};
    while (poll(&Waiting, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// The two pieces as the vector of one system call: gathered into Buffer when
// they fit, so that a line is one plain write, else pointed at where they are.
std::span<iovec> gather(std::string_view First, std::string_view Second,
                        std::span<char, GatherCapacity> Buffer, std::span<iovec, 2> Vector) {
    if (First.size() + Second.size() <= Buffer.size()) {
        char* const End = std::copy(First.begin(), First.end(), Buffer.data());
        std::copy(Second.begin(), Second.end(), End);
        Vector[0] = {Buffer.data(), First.size() + Second.size()};
        return Vector.first(1);
    }
    // writev only reads through the pointers.
    Vector[0] = {const_cast<char*>(First.data()), First.size()};    // NOLINT
    Vector[1] = {const_cast<char*>(Second.data()), Second.size()};  // NOLINT
    return Vector;
}

// What is left of Pending once Count more bytes are out.
std::span<iovec> advancePast(std::span<iovec> Pending, std::size_t Count) {
    while (!Pending.empty() && Count >= Pending.front().iov_len) {
        Count -= Pending.front().iov_len;
        Pending = Pending.subspan(1);
    }
    if (!Pending.empty()) {
        Pending.front().iov_base = static_cast<char*>(Pending.front().iov_base) + Count;
        Pending.front().iov_len -= Count;
    }
    return Pending;
}

// Hands over every byte of Pending, continuing after a short write, an
// interruption or a descriptor that would block.
WriteOutcome writeAll(int Descriptor, std::span<iovec> Pending) {
    for (Pending = advancePast(Pending, 0); !Pending.empty();) {
        const ssize_t Sent =
            Pending.size() == 1
                ? write(Descriptor, Pending[0].iov_base, Pending[0].iov_len)
                : writev(Descriptor, Pending.data(), static_cast<int>(Pending.size()));
        if (Sent > 0) {
            Pending = advancePast(Pending, static_cast<std::size_t>(Sent));
            continue;
        }
        if (Sent == 0) {
            return DeviceFailureError;  // a stream that takes nothing would be retried forever
        }
        const int Error = errno;  // the write's, not that of the wait below
        if (Error != EINTR &&
            !((Error == EAGAIN || Error == EWOULDBLOCK) && awaitReady(Descriptor, POLLOUT))) {
            return outcomeOf(Error);
        }
    }
    return Written;
}

}  // namespace

// The arguments after the program's name, one blank apart as a shell would have
// typed them.
CommandTail commandTail(int ArgumentCount, char** Arguments) {
    if (ArgumentCount < 2) {
        return {};
    }
    return {{Arguments + 1, static_cast<std::size_t>(ArgumentCount - 1)}};
}

std::optional<std::string_view> environmentValue(std::string_view Prefix) {
    // Compared in place: the length of an entry is only taken for the one that matches.
    for (char** Entry = environ; Entry != nullptr && *Entry != nullptr; ++Entry) {
        if (**Entry == Prefix.front() && std::strncmp(*Entry, Prefix.data(), Prefix.size()) == 0) {
            return std::string_view(*Entry + Prefix.size());
        }
    }
    return std::nullopt;
}

void takeOverInterrupts() {
    (void)std::signal(SIGINT, SIG_IGN);
}

bool isConsole(StandardStream Stream) {
    return isatty(static_cast<int>(Stream)) == 1;
}

WriteOutcome writePieces(StandardStream Stream, std::string_view First, std::string_view Second) {
    // Scratch space, filled before it is read.
    std::array<char, GatherCapacity> Buffer;
    std::array<iovec, 2> Vector;
    return writeAll(static_cast<int>(Stream), gather(First, Second, Buffer, Vector));
}

void waitForKey() {
    if (tcgetattr(STDIN_FILENO, &SavedTerminal) != 0) {
        return;
    }
    guardTerminal();

    // One key, unechoed, with Ctrl-C and the other control keys read as keys.
    termios Raw = SavedTerminal;
    Raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    Raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
    Raw.c_cc[VMIN] = 1;
    Raw.c_cc[VTIME] = 0;
    TerminalChanged = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &Raw);

    nanosleep(&KeyPause, nullptr);
    tcflush(STDIN_FILENO, TCIFLUSH);
    // A terminal left without blocking is waited on, not given up on.
    char Key = 0;
    while (read(STDIN_FILENO, &Key, 1) < 0 &&
           (errno == EINTR ||
            ((errno == EAGAIN || errno == EWOULDBLOCK) && awaitReady(STDIN_FILENO, POLLIN)))) {
    }
    tcflush(STDIN_FILENO, TCIFLUSH);

    restoreTerminal();
    releaseTerminalGuard();
}

void exitProcess(int Status) {
    std::exit(Status);
}

// The offset into the executable's own image, which does not move with where
// the system loads it, as segment (high half) and offset (low half).
ErrorLocation codeLocation(const void* CodeAddress) {
    const std::uintptr_t Offset =
        reinterpret_cast<std::uintptr_t>(CodeAddress) -            // NOLINT
        reinterpret_cast<std::uintptr_t>(&__executable_start[0]);  // NOLINT
    return {static_cast<std::uint16_t>(Offset >> 16U),
            static_cast<std::uint16_t>(Offset & 0xFFFFU)};
}

}  // namespace kalendo::platform
