#pragma once
// The program's pass, run so that no exception escapes it.

#include "RunTimeError.hpp"
#include "platform/CompilerWords.hpp"

namespace kalendo {

// Runs Pass. Where the build has exceptions, one that escapes ends the program
// as a run-time error, like any other failure: exhausted memory as
// NoRoomForTextError, anything else as InternalFailure. Built without them (on
// MS-DOS and WASI), every failure is a run-time error where it happens.
template <typename Body>
void runGuarded(Body Pass) {
    runCatching(
        Pass, [] { raiseRunTimeError(NoRoomForTextError); },
        [] { raiseRunTimeError(InternalFailure); });
}

}  // namespace kalendo
