// Start and end of the process.

#include "ProcessLifecycle.hpp"

#include "ConsoleChannel.hpp"
#include "Platform.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace kalendo {

std::uint8_t ExitCode = 0;

namespace {

constexpr std::string_view FloatingPointEntry = "NO87=";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view KeyPrompt = "Hit any key to return to system";
constexpr std::uint8_t RunTimeErrorExitCode = 255;

// Whether both standard streams are the console, taken at start-up for the key prompt.
bool InputIsConsole = false;
bool OutputIsConsole = false;

// Writes the echo of the NO87 entry: its value without leading blanks, if any is left.
void echoFloatingPointEntry() {
    const auto Value = platform::environmentValue(FloatingPointEntry);
    if (!Value) {
        return;
    }
    const std::string_view Shown =
        Value->substr(std::min(Value->find_first_not_of(' '), Value->size()));
    if (!Shown.empty()) {
        writeStandardOutput({Shown, LineEnd});
    }
}

[[noreturn]] void endSequence(bool ErrorPending) {
    ConsoleChannel::close({});
    if (ErrorPending && InputIsConsole && OutputIsConsole) {
        // A prompt that cannot be shown is not waited on.
        const std::array<std::string_view, 2> Prompt{LineEnd, KeyPrompt};
        if (platform::writePieces(platform::StandardStream::Output, Prompt) ==
            platform::WriteOutcome::Written) {
            platform::waitForKey();
            const std::array<std::string_view, 1> Closing{LineEnd};
            platform::writePieces(platform::StandardStream::Output, Closing);
        }
    }
    platform::exitProcess(ExitCode);
}

}  // namespace

// Ctrl-C is ignored and the console noted before the first byte is written, so
// that no write can be interrupted and an error in the echo still prompts.
void startProgram() {
    platform::ignoreInterruptKeys();
    OutputIsConsole = platform::isConsole(platform::StandardStream::Output);
    InputIsConsole = platform::isConsole(platform::StandardStream::Input);
    echoFloatingPointEntry();
}

void endProgram() {
    endSequence(false);
}

void endAfterRunTimeError() {
    ExitCode = RunTimeErrorExitCode;
    endSequence(true);
}

}  // namespace kalendo
