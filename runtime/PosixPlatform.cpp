// The operating system beneath the run-time services, on POSIX systems.

#include "Platform.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>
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

constexpr std::size_t MostPiecesPerWrite = 8;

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
    return Error == ENOSPC || Error == EDQUOT ? WriteOutcome::DiskFull : WriteOutcome::Failed;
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

// One system call for the pieces: a single write where they were gathered into
// one, writev otherwise.
ssize_t handOver(int Descriptor, std::span<const iovec> Vector) {
    return Vector.size() == 1 ? write(Descriptor, Vector[0].iov_base, Vector[0].iov_len)
                              : writev(Descriptor, Vector.data(), static_cast<int>(Vector.size()));
}

// Hands over up to MostPiecesPerWrite pieces in one call, continuing after a
// short write or an interruption until every byte is out.
WriteOutcome writeVector(int Descriptor, std::span<const std::string_view> Pieces) {
    // Scratch space, filled before it is read.
    std::array<iovec, MostPiecesPerWrite> Vector;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<char, GatherCapacity> Gathered;     // NOLINT(cppcoreguidelines-pro-type-member-init)
    const std::size_t Total =
        std::accumulate(Pieces.begin(), Pieces.end(), std::size_t{0},
                        [](std::size_t Sum, std::string_view Piece) { return Sum + Piece.size(); });
    std::size_t Count = 0;
    if (Total <= Gathered.size()) {
        char* End = Gathered.data();
        for (const std::string_view Piece : Pieces) {
            End = std::copy(Piece.begin(), Piece.end(), End);
        }
        Vector[Count++] = {Gathered.data(), Total};
    } else {
        for (const std::string_view Piece : Pieces) {
            // writev only reads through the pointer.
            Vector[Count++] = {const_cast<char*>(Piece.data()), Piece.size()};  // NOLINT
        }
    }
    std::size_t First = 0;
    while (First < Count) {
        const ssize_t Written =
            handOver(Descriptor, std::span(Vector).subspan(First, Count - First));
        if (Written < 0) {
            if (errno == EINTR ||
                ((errno == EAGAIN || errno == EWOULDBLOCK) && awaitReady(Descriptor, POLLOUT))) {
                continue;
            }
            return outcomeOf(errno);
        }
        auto Left = static_cast<std::size_t>(Written);
        while (First < Count && Left >= Vector[First].iov_len) {
            Left -= Vector[First++].iov_len;
        }
        if (First < Count) {
            Vector[First].iov_base = static_cast<char*>(Vector[First].iov_base) + Left;
            Vector[First].iov_len -= Left;
        }
    }
    return WriteOutcome::Written;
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

void ignoreInterruptKeys() {
    (void)std::signal(SIGINT, SIG_IGN);
}

bool isConsole(StandardStream Stream) {
    return isatty(static_cast<int>(Stream)) == 1;
}

WriteOutcome writePieces(StandardStream Stream, std::span<const std::string_view> Pieces) {
    for (std::size_t First = 0; First < Pieces.size(); First += MostPiecesPerWrite) {
        const auto Outcome =
            writeVector(static_cast<int>(Stream),
                        Pieces.subspan(First, std::min(MostPiecesPerWrite, Pieces.size() - First)));
        if (Outcome != WriteOutcome::Written) {
            return Outcome;
        }
    }
    return WriteOutcome::Written;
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

std::uintptr_t imageOffset(const void* CodeAddress) {
    return reinterpret_cast<std::uintptr_t>(CodeAddress) -            // NOLINT
           reinterpret_cast<std::uintptr_t>(&__executable_start[0]);  // NOLINT
}

}  // namespace kalendo::platform
