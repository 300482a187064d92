// Start and end of the process.

#include "ProcessLifecycle.hpp"

#include "ConsoleChannel.hpp"
#include "RunTimeError.hpp"
#include "StandardOutput.hpp"
#include "base/LineEnd.hpp"
#include "platform/Platform.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace kalendo {
namespace {

constexpr std::string_view FloatingPointEntry = "NO87=";
constexpr std::string_view KeyPrompt = "Hit any key to return to system";
constexpr std::uint8_t NormalExitCode = 0;
constexpr std::uint8_t RunTimeErrorExitCode = 255;

// Whether both standard streams are the console, taken at start-up for the key prompt.
bool InputIsConsole = false;
bool OutputIsConsole = false;

// The process arguments, where the command tail is on most systems.
int TailArgumentCount = 0;
char** TailArguments = nullptr;

// The NO87 entry once told the program to leave the coprocessor alone; its value
// is still echoed, as the first line of the run, because scripts have always
// seen it there. Its leading blanks are left out, and nothing is written when
// nothing else is left.
void echoFloatingPointEntry() {
    const auto Value = platform::environmentValue(FloatingPointEntry);
    if (!Value) {
        return;
    }
    const std::string_view Shown =
        Value->substr(std::min(Value->find_first_not_of(' '), Value->size()));
    if (!Shown.empty()) {
        writeStandardOutput(Shown);
    }
}

[[noreturn]] void endSequence(std::uint8_t ExitCode, bool ErrorPending) {
    ConsoleChannel::close({});
    if (ErrorPending && InputIsConsole && OutputIsConsole) {
        // A prompt that cannot be shown is not waited on.
        if (writeJoined(LineEnd, KeyPrompt) == platform::Written) {
            platform::waitForKey();
            (void)writeJoined(LineEnd, {});
        }
    }
    platform::exitProcess(ExitCode);
}

}  // namespace

// Ctrl-C is ignored and the console noted before the first byte is written, so
// that no write can be interrupted and an error in the echo still prompts.
void startProgram(int ArgumentCount, char** Arguments) {
    TailArgumentCount = ArgumentCount;
    TailArguments = Arguments;
    platform::takeOverInterrupts(reportRunTimeError);
    OutputIsConsole = platform::isConsole(platform::StandardStream::Output);
    InputIsConsole = platform::isConsole(platform::StandardStream::Input);
    echoFloatingPointEntry();
}

CommandTail commandTail() {
    return platform::commandTail(TailArgumentCount, TailArguments);
}

void endProgram() {
    endSequence(NormalExitCode, false);
}

void endAfterRunTimeError() {
    endSequence(RunTimeErrorExitCode, true);
}

}  // namespace kalendo
