#pragma once
// Running the program, or a piece of it, in a child process and collecting
// every byte it writes and how it ended.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kalendo::testing {

enum class InputSource { Null, Closed, EmptyPipe };
enum class OutputTarget { File, Full, Closed, BrokenPipe, ReadOnly };

struct RunRequest {
    std::vector<std::string> Arguments;    // after the program's name
    std::vector<std::string> Environment;  // the whole environment of the child
    InputSource Input = InputSource::Null;
    OutputTarget Output = OutputTarget::File;
    bool IgnoreBrokenPipe = false;
    bool IgnoreFileSizeSignal = false;
    long FileSizeLimit = 0;          // bytes a file may grow to; 0: none
    long AddressSpaceLimit = 0;      // bytes; 0: none
    long StackLimit = 0;             // bytes; 0: as inherited (a quarter of it may hold arguments)
    std::string WorkingDirectory{};  // empty: the tests' own
};

struct RunResult {
    std::string Output;   // standard output (empty unless OutputTarget::File)
    std::string Errors;   // standard error
    int ExitStatus = -1;  // -1 when ended by a signal
    int Signal = 0;       // the signal that ended it, or 0
};

// The program under test: the one built beside the tests, the Windows build
// named by KALENDO_UNDER_WINE, or the WASI build named by KALENDO_UNDER_NODE.
std::string kalendoPath();
std::string probePath();

// True when the program under test is the Windows build, run under Wine.
bool runsUnderWine();

// Under Wine: the command words that start the Windows build's file Name
// (wine, then its path), and the environment Wine needs.
std::vector<std::string> wineCommandFor(const std::string& Name);
std::vector<std::string> wineEnvironment();

// Runs the executable at Path as Request says; the program under test and the
// probe go through the launcher when one is set: under Wine, Wine's launch.exe;
// under Node, Node's WASI, with their arguments and environment handed over
// byte for byte.
RunResult runProgram(const std::string& Path, const RunRequest& Request);

// In a child about to start a program: every signal at its default action and
// none blocked, whatever the test runner passed on (make, for one, ignores two
// of the real-time signals).
void useDefaultSignals();

// Replaces this process with the program at Words[0], given Words as its
// arguments and Environment as its whole environment; exits with 127 if it
// cannot.
[[noreturn]] void replaceProcess(const std::vector<std::string>& Words,
                                 const std::vector<std::string>& Environment);

// Runs Body in a child process, standard output and error collected; a Body that
// returns ends the child with status 0.
RunResult runInChild(const std::function<void()>& Body);

// How Child ended, waited for Seconds at most; none when it outlasted them,
// and was then killed.
std::optional<int> endWithin(int Child, int Seconds);

// Every byte of the file at Path, or none when it cannot be opened.
std::optional<std::string> fileBytes(const std::string& Path);

// The expected bytes kept in tests/expected/Name, CR LF line ends included.
std::string expectedOutput(const std::string& Name);

// "\r\nError NN occurred in module KALENDO  at address XXXX:XXXX\r\n" and its
// other forms, with the location left open, as a regular expression.
std::string reportPattern(const std::string& ErrorText, bool WithJoin = true,
                          bool WithLocation = true);

}  // namespace kalendo::testing
