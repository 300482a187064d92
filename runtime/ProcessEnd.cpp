// The end of the process.

#include "ProcessEnd.hpp"

#include "ChannelTable.hpp"
#include "StandardOutput.hpp"
#include "base/LineEnd.hpp"
#include "platform/Platform.hpp"

#include <cstdint>
#include <string_view>

namespace kalendo {
namespace {

constexpr std::string_view KeyPrompt = "Hit any key to return to system";
constexpr std::uint8_t NormalExitCode = 0;
constexpr std::uint8_t RunTimeErrorExitCode = 255;

// Whether both standard streams are the console, taken at start-up for the key prompt.
bool InputIsConsole = false;
bool OutputIsConsole = false;

[[noreturn]] void endSequence(std::uint8_t ExitCode, bool ErrorPending) {
    closeEveryChannel();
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

void noteConsole(bool Input, bool Output) {
    InputIsConsole = Input;
    OutputIsConsole = Output;
}

void endProgram() {
    endSequence(NormalExitCode, false);
}

void endAfterRunTimeError() {
    endSequence(RunTimeErrorExitCode, true);
}

}  // namespace kalendo
