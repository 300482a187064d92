// KALENDO: the day of the week for a date typed as mm?dd?yyyy.

#include "MainRoutine.hpp"
#include "ProcessLifecycle.hpp"
#include "RunTimeError.hpp"

#include <new>

namespace {

void runProgram(int ArgumentCount, char** Arguments) {
    kalendo::startProgram(ArgumentCount, Arguments);
    kalendo::answerQuery(kalendo::commandTail());
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
#if defined(__cpp_exceptions)
    // Nothing escapes as an exception: it ends as a run-time error, like any other failure.
    try {
        runProgram(ArgumentCount, Arguments);
    } catch (const std::bad_alloc&) {
        kalendo::raiseRunTimeError(kalendo::NoRoomForTextError);
    } catch (...) {
        kalendo::raiseRunTimeError(kalendo::InternalFailure);
    }
#else
    // Built without exceptions (MS-DOS), a failure is a run-time error where it happens.
    runProgram(ArgumentCount, Arguments);
#endif
    kalendo::endProgram();
}
