#pragma once
// Start and end of the process: the frame around the program's single pass.

#include "platform/CommandTail.hpp"

namespace kalendo {

// Takes over what the run needs from the system, before the program's first
// step, and notes where the command tail is: in the process arguments, or
// wherever else the system keeps it.
void startProgram(int ArgumentCount, char** Arguments);

// The bytes typed after the program's name, read when the program asks for them.
CommandTail commandTail();

// Closes what is open and ends the run with exit status 0; never returns.
[[noreturn]] void endProgram();

// The end sequence after a run-time error report: exit status 255, with the key
// prompt at a console.
[[noreturn]] void endAfterRunTimeError();

}  // namespace kalendo
