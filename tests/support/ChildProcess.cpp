#include "ChildProcess.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kalendo::testing {
namespace {

// An unnamed file to collect a stream in: no pipe to fill up, no deadlock.
int collectingFile() {
    char Name[] = "/tmp/kalendo-test-XXXXXX";
    const int Descriptor = mkstemp(Name);
    if (Descriptor < 0) {
        throw std::runtime_error("mkstemp failed");
    }
    // Once the name is gone the file lasts only as long as a descriptor to it is open, so nothing
    // stays in /tmp however the test ends.
    unlink(Name);
    return Descriptor;
}

std::string readAll(int Descriptor) {
    std::string Bytes;
    // The child inherited this descriptor and shares its file offset, which its writes have moved
    // to the end; without going back, nothing would be read.
    lseek(Descriptor, 0, SEEK_SET);
    char Buffer[65536];
    ssize_t Got = 0;
    while ((Got = read(Descriptor, Buffer, sizeof Buffer)) > 0) {
        Bytes.append(Buffer, static_cast<std::size_t>(Got));
    }
    close(Descriptor);
    return Bytes;
}

RunResult finish(pid_t Child, int OutputFile, int ErrorFile) {
    int Status = 0;
    // A signal caught by the test process can interrupt the wait, which is then simply started
    // again.
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    RunResult Result;
    Result.Output = OutputFile >= 0 ? readAll(OutputFile) : std::string();
    Result.Errors = readAll(ErrorFile);
    if (WIFEXITED(Status)) {
        Result.ExitStatus = WEXITSTATUS(Status);
    } else if (WIFSIGNALED(Status)) {
        Result.Signal = WTERMSIG(Status);
    }
    return Result;
}

// Puts the file at Path, opened with Flags, on Descriptor.
void openOnto(const char* Path, int Flags, int Descriptor) {
    const int Opened = open(Path, Flags);
    dup2(Opened, Descriptor);
    close(Opened);
}

void placeInput(InputSource Input) {
    if (Input == InputSource::Closed) {
        close(STDIN_FILENO);
        return;
    }
    if (Input == InputSource::EmptyPipe) {
        int Ends[2];
        if (pipe(Ends) == 0) {
            dup2(Ends[0], STDIN_FILENO);
            close(Ends[0]);
            close(Ends[1]);
        }
        return;
    }
    openOnto("/dev/null", O_RDONLY, STDIN_FILENO);
}

void placeOutput(OutputTarget Output, int OutputFile) {
    switch (Output) {
    case OutputTarget::File:
        dup2(OutputFile, STDOUT_FILENO);
        break;
    case OutputTarget::Full:
        // A device where every write fails for want of space, on Linux; elsewhere
        // the open fails and so does the run, which the Linux-only tests alone ask for.
        openOnto("/dev/full", O_WRONLY, STDOUT_FILENO);
        break;
    case OutputTarget::Closed:
        close(STDOUT_FILENO);
        break;
    case OutputTarget::ReadOnly:
        // Open, but for reading only: every write is refused.
        openOnto("/dev/null", O_RDONLY, STDOUT_FILENO);
        break;
    case OutputTarget::BrokenPipe: {
        // The reading end is gone before the program writes a byte.
        int Ends[2];
        if (pipe(Ends) == 0) {
            close(Ends[0]);
            dup2(Ends[1], STDOUT_FILENO);
            close(Ends[1]);
        }
        break;
    }
    }
}

// The three words of the environment variable Name, joined by '|'; none when
// it is not set so.
std::optional<std::array<std::string, 3>> threeWords(const char* Name) {
    const char* const Setting = std::getenv(Name);
    if (Setting == nullptr) {
        return std::nullopt;
    }
    const std::string Text(Setting);
    const std::size_t First = Text.find('|');
    const std::size_t Second = Text.find('|', First + 1);
    if (First == std::string::npos || Second == std::string::npos) {
        return std::nullopt;
    }
    return std::array<std::string, 3>{
        Text.substr(0, First), Text.substr(First + 1, Second - First - 1), Text.substr(Second + 1)};
}

// KALENDO_UNDER_WINE names Wine, the Windows build and the Wine prefix, joined
// by '|': the program under test is then that build's kalendo.exe, started under
// Wine with its arguments quoted as a Windows parent passes them.
struct WineRun {
    std::string Wine;
    std::string WindowsBuild;
    std::string Prefix;
};

std::optional<WineRun> wineRun() {
    const auto Words = threeWords("KALENDO_UNDER_WINE");
    return Words ? std::optional<WineRun>(WineRun{(*Words)[0], (*Words)[1], (*Words)[2]})
                 : std::nullopt;
}

// KALENDO_UNDER_NODE names Node, its runner of WASI modules and the WASI
// build's folder, joined by '|': the program under test and the probe are then
// that build's modules, which the runner runs under Node's WASI.
struct NodeRun {
    std::string Node;
    std::string Runner;
    std::string Modules;
};

std::optional<NodeRun> nodeRun() {
    const auto Words = threeWords("KALENDO_UNDER_NODE");
    return Words ? std::optional<NodeRun>(NodeRun{(*Words)[0], (*Words)[1], (*Words)[2]})
                 : std::nullopt;
}

// Bytes as hexadecimal digits, which a command line carries unchanged.
std::string hexOf(const std::string& Bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string Hex;
    for (const char Byte : Bytes) {
        const auto Code = static_cast<unsigned char>(Byte);
        Hex += Digits[Code >> 4U];
        Hex += Digits[Code & 0xFU];
    }
    return Hex;
}

}  // namespace

std::string kalendoPath() {
    if (const auto Wine = wineRun()) {
        return Wine->WindowsBuild + "/kalendo.exe";
    }
    const auto Node = nodeRun();
    return Node ? Node->Modules + "/kalendo.wasm" : KALENDO_PATH;
}

std::string probePath() {
    const auto Node = nodeRun();
    return Node ? Node->Modules + "/kalendo_error_probe.wasm" : KALENDO_PROBE_PATH;
}

bool runsUnderWine() {
    return wineRun().has_value();
}

std::vector<std::string> wineCommandFor(const std::string& Name) {
    const auto Wine = wineRun();
    return Wine ? std::vector<std::string>{Wine->Wine, Wine->WindowsBuild + "/" + Name}
                : std::vector<std::string>{};
}

std::vector<std::string> wineEnvironment() {
    const auto Wine = wineRun();
    return Wine ? std::vector<std::string>{"WINEPREFIX=" + Wine->Prefix, "WINEDEBUG=-all",
                                           "LANG=C.UTF-8"}
                : std::vector<std::string>{};
}

namespace {

RunResult runOnce(const std::string& Path, const RunRequest& Request) {
    const int OutputFile = collectingFile();
    const int ErrorFile = collectingFile();
    const auto Wine = Path == kalendoPath() ? wineRun() : std::nullopt;
    const auto Node = Path == kalendoPath() || Path == probePath() ? nodeRun() : std::nullopt;
    std::vector<std::string> Words;
    std::vector<std::string> Environment = Request.Environment;
    if (Wine) {
        Words = wineCommandFor("launch.exe");
        Words.emplace_back("quoted");
        const std::vector<std::string> Needed = wineEnvironment();
        Environment.insert(Environment.end(), Needed.begin(), Needed.end());
    }
    if (Node) {
        // The runner's words: the module, then each entry and argument in hexadecimal.
        Words = {Node->Node, "--no-warnings", Node->Runner, Path};
        for (const std::string& Entry : Request.Environment) {
            Words.push_back("e:" + hexOf(Entry));
        }
        for (const std::string& Argument : Request.Arguments) {
            Words.push_back("a:" + hexOf(Argument));
        }
        Environment.clear();
    } else {
        Words.push_back(Path);
        Words.insert(Words.end(), Request.Arguments.begin(), Request.Arguments.end());
    }

    const pid_t Child = fork();
    if (Child == 0) {
        placeInput(Request.Input);
        placeOutput(Request.Output, OutputFile);
        dup2(ErrorFile, STDERR_FILENO);
        useDefaultSignals();
        const rlimit NoCore{0, 0};  // a run ended by a signal leaves no core file behind
        setrlimit(RLIMIT_CORE, &NoCore);
        signal(SIGPIPE, Request.IgnoreBrokenPipe ? SIG_IGN : SIG_DFL);
        signal(SIGXFSZ, Request.IgnoreFileSizeSignal ? SIG_IGN : SIG_DFL);
        if (Request.FileSizeLimit > 0) {
            const rlimit Limit{static_cast<rlim_t>(Request.FileSizeLimit),
                               static_cast<rlim_t>(Request.FileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &Limit);
        }
        if (Request.StackLimit > 0) {
            const rlimit Limit{static_cast<rlim_t>(Request.StackLimit),
                               static_cast<rlim_t>(Request.StackLimit)};
            setrlimit(RLIMIT_STACK, &Limit);
        }
        if (Request.AddressSpaceLimit > 0) {
            const rlimit Limit{static_cast<rlim_t>(Request.AddressSpaceLimit),
                               static_cast<rlim_t>(Request.AddressSpaceLimit)};
            setrlimit(RLIMIT_AS, &Limit);
        }
        if (!Request.WorkingDirectory.empty() && chdir(Request.WorkingDirectory.c_str()) != 0) {
            _exit(127);
        }
        replaceProcess(Words, Environment);
    }
    return finish(Child,
                  Request.Output == OutputTarget::File ? OutputFile : (close(OutputFile), -1),
                  ErrorFile);
}

}  // namespace

RunResult runProgram(const std::string& Path, const RunRequest& Request) {
    // Wine on a loaded machine now and then ends a start with status 1 before the
    // program has run, saying nothing, which the program itself never does: such
    // a start is made again, twice at most.
    const bool UnderWine = Path == kalendoPath() && wineRun().has_value();
    RunResult Result = runOnce(Path, Request);
    for (int Again = 0; UnderWine && Again < 2 && Result.ExitStatus == 1 && Result.Output.empty() &&
                        Result.Errors.empty();
         ++Again) {
        Result = runOnce(Path, Request);
    }
    return Result;
}

std::optional<int> endWithin(int Child, int Seconds) {
    int Status = 0;
    for (int Try = 0; Try < Seconds * 100; ++Try) {
        if (waitpid(Child, &Status, WNOHANG) == Child) {
            return Status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(Child, SIGKILL);
    waitpid(Child, &Status, 0);
    return std::nullopt;
}

void useDefaultSignals() {
    for (int Signal = 1; Signal < NSIG; ++Signal) {
        struct sigaction Default {};
        Default.sa_handler = SIG_DFL;
        if (sigaction(Signal, &Default, nullptr) != 0) {
#if defined(__linux__)
            // The C library's own signals, through the system call: an all-zero
            // record is the default action.
            const std::array<unsigned char, 64> Zero{};
            syscall(SYS_rt_sigaction, Signal, Zero.data(), nullptr, (NSIG - 1) / 8);
#endif
        }
    }
#if defined(__linux__)
    // Every signal the kernel has, the C library's own included.
    const std::array<unsigned char, 128> NoneBlocked{};
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, NoneBlocked.data(), nullptr, (NSIG - 1) / 8);
#else
    sigset_t NoneBlocked;
    sigemptyset(&NoneBlocked);
    sigprocmask(SIG_SETMASK, &NoneBlocked, nullptr);
#endif
}

void replaceProcess(const std::vector<std::string>& Words,
                    const std::vector<std::string>& Environment) {
    // The pointers borrow the strings' own storage and are valid only while those live unchanged.
    // The closing null marks the end of the list for execve.
    const auto pointers = [](const std::vector<std::string>& Texts) {
        std::vector<char*> Pointers;
        for (const std::string& Text : Texts) {
            Pointers.push_back(const_cast<char*>(Text.c_str()));
        }
        Pointers.push_back(nullptr);
        return Pointers;
    };
    if (!Words.empty()) {
        execve(Words.front().c_str(), pointers(Words).data(), pointers(Environment).data());
    }
    // Reached only when Words is empty or execve failed, since a successful execve does not
    // return.
    _exit(127);
}

RunResult runInChild(const std::function<void()>& Body) {
    const int OutputFile = collectingFile();
    const int ErrorFile = collectingFile();
    // Text still buffered at the fork would be copied into the child and written a second time by
    // its own flush.
    std::fflush(nullptr);
    const pid_t Child = fork();
    if (Child == 0) {
        placeInput(InputSource::Null);
        dup2(OutputFile, STDOUT_FILENO);
        dup2(ErrorFile, STDERR_FILENO);
        Body();
        // _exit skips the exit handlers inherited from the test process and also the flushing of
        // stdio, so buffered output has to be written out first.
        std::fflush(nullptr);
        _exit(0);
    }
    return finish(Child, OutputFile, ErrorFile);
}

std::optional<std::string> fileBytes(const std::string& Path) {
    const int File = open(Path.c_str(), O_RDONLY);
    if (File < 0) {
        return std::nullopt;
    }
    return readAll(File);
}

std::string expectedOutput(const std::string& Name) {
    auto Bytes = fileBytes(std::string(KALENDO_EXPECTED_DIR) + "/" + Name);
    if (!Bytes) {
        throw std::runtime_error("no expected output " + Name);
    }
    return std::move(*Bytes);
}

// ErrorText enters the pattern unescaped, so regular-expression characters in it keep their
// meaning. "Error 06 occurred" with both flags set gives "Error 06 occurred in module KALENDO" and
// the address; WithJoin has no effect without the location.
std::string reportPattern(const std::string& ErrorText, bool WithJoin, bool WithLocation) {
    std::string Pattern = "\r\n" + ErrorText;
    if (WithLocation) {
        Pattern += std::string(WithJoin ? " in " : "") +
                   "module KALENDO  at address [0-9A-F]{4}:[0-9A-F]{4}";
    }
    return Pattern + "\r\n";
}

}  // namespace kalendo::testing
