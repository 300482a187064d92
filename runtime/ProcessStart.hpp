#pragma once
// The start of the process: what the run takes from the system before the
// program's first step.

#include "platform/CommandTail.hpp"

namespace kalendo {

// Takes over what the run needs from the system, before the program's first
// step, and gives back the command tail: the bytes typed after the program's
// name, from the process arguments or wherever else the system keeps them.
// May raise the run-time error of a refused write (the NO87 echo).
CommandTail startProgram(int ArgumentCount, char** Arguments);

}  // namespace kalendo
