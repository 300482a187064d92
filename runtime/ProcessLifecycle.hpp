#pragma once
// Start and end of the process: the frame around the program's single pass.

#include <cstdint>

namespace kalendo {

// The exit status handed to the system at the end: 0, or 255 after a run-time error.
extern std::uint8_t ExitCode;

// Takes over what the run needs from the system, before the program's first step.
void startProgram();

// Closes what is open and ends the run with ExitCode; never returns.
[[noreturn]] void endProgram();

// The end sequence after a run-time error report, with the key prompt at a console.
[[noreturn]] void endAfterRunTimeError();

}  // namespace kalendo
