#pragma once
// The operating system beneath the run-time services. Each platform has its
// own implementation, chosen when the program is linked.

#include "CommandTail.hpp"
#include "RunTimeError.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kalendo::platform {

enum class StandardStream : std::uint8_t { Input = 0, Output = 1, Error = 2 };

// What a write ends with: Written, or the run-time error that its refusal raises.
using WriteOutcome = RunTimeErrorCode;
constexpr WriteOutcome Written = 0;

// The bytes typed after the program's name, from the process arguments or from
// wherever else the system keeps them.
CommandTail commandTail(int ArgumentCount, char** Arguments);

// The rest of the first environment entry that begins with Prefix, if any.
std::optional<std::string_view> environmentValue(std::string_view Prefix);

// Makes the interrupt keys (Ctrl-C, Ctrl-Break) do nothing for the rest of the
// run and, where the system has them, turns processor traps and failing devices
// into run-time errors.
void takeOverInterrupts();

// True when Stream is an interactive terminal.
bool isConsole(StandardStream Stream);

// Hands every byte of First, then of Second, to Stream in one system call where
// the system allows; returns once all are out or the system refused them.
WriteOutcome writePieces(StandardStream Stream, std::string_view First, std::string_view Second);

// Discards pending keys, reads one key without echo and discards pending keys
// again; the terminal is left as it was found, on every path.
void waitForKey();

// Ends the process with Status; runs no further program code.
[[noreturn]] void exitProcess(int Status);

// The place in the program's code that CodeAddress names, as the report shows it.
ErrorLocation codeLocation(const void* CodeAddress);

}  // namespace kalendo::platform
