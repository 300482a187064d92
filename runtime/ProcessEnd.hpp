#pragma once
// The end of the process: the channels closed, the key prompt after a
// run-time error at a console, the exit status. Nothing here raises a run-time
// error, so the report ends through it whatever has failed.

namespace kalendo {

// Whether standard input and standard output are the console, as start-up
// found them: the key prompt is shown only when both are.
void noteConsole(bool InputIsConsole, bool OutputIsConsole);

// Closes what is open and ends the run with exit status 0; never returns.
[[noreturn]] void endProgram();

// The end sequence after a run-time error report: exit status 255, with the key
// prompt at a console.
[[noreturn]] void endAfterRunTimeError();

}  // namespace kalendo
