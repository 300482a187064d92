#pragma once
// The start of the process: what the run takes from the system before the
// program's first step.

#include "platform/CommandTail.hpp"

namespace kalendo {

// Takes over what the run needs from the system, before the program's first
// step, and notes where the command tail is: in the process arguments, or
// wherever else the system keeps it. May raise the run-time error of a
// refused write (the NO87 echo).
void startProgram(int ArgumentCount, char** Arguments);

// The bytes typed after the program's name, read when the program asks for them.
CommandTail commandTail();

}  // namespace kalendo
