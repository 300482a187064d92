#pragma once
// Start and end of the process: the frame around the program's single pass.

namespace kalendo {

// Takes over what the run needs from the system, before the program's first step.
void startProgram();

// Closes what is open and ends the run with exit status 0; never returns.
[[noreturn]] void endProgram();

// The end sequence after a run-time error report: exit status 255, with the key
// prompt at a console.
[[noreturn]] void endAfterRunTimeError();

}  // namespace kalendo
