// The start of the process.

#include "ProcessStart.hpp"

#include "ProcessEnd.hpp"
#include "RunTimeError.hpp"
#include "StandardOutput.hpp"
#include "base/LineEnd.hpp"
#include "platform/Platform.hpp"

#include <algorithm>
#include <string_view>

namespace kalendo {
namespace {

constexpr std::string_view FloatingPointEntry = "NO87=";

// The NO87 entry once told the program to leave the coprocessor alone (README:
// Departures); its value is still echoed, as the first line of the run,
// because scripts have always seen it there. Its leading blanks are left out, and nothing is
// written when nothing else is left.
void echoFloatingPointEntry() {
    const auto Value = platform::environmentValue(FloatingPointEntry);
    if (!Value) {
        return;
    }
    const std::string_view Shown =
        Value->substr(std::min(Value->find_first_not_of(' '), Value->size()));
    if (!Shown.empty()) {
        raiseIfRefused(writeJoined(Shown, LineEnd));
    }
}

}  // namespace

// Ctrl-C is ignored and the console noted before the first byte is written, so
// that no write can be interrupted and an error in the echo still prompts
// (README: Departures). A
// fault the system raises from here on is reported as every run-time error is.
CommandTail startProgram(int ArgumentCount, char** Arguments) {
    platform::takeOverInterrupts(reportRunTimeError);
    noteConsole(platform::isConsole(platform::StandardStream::Input),
                platform::isConsole(platform::StandardStream::Output));
    echoFloatingPointEntry();
    return platform::commandTail(ArgumentCount, Arguments);
}

}  // namespace kalendo
