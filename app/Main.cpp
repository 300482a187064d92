// KALENDO: the day of the week for a date typed as mm?dd?yyyy.

#include "MainRoutine.hpp"
#include "Platform.hpp"
#include "ProcessLifecycle.hpp"
#include "RunTimeError.hpp"

#include <new>

int main(int ArgumentCount, char** Arguments) {
    // Nothing escapes as an exception: it ends as a run-time error, like any other failure.
    try {
        kalendo::startProgram();
        kalendo::answerQuery(kalendo::platform::commandTail(ArgumentCount, Arguments));
    } catch (const std::bad_alloc&) {
        kalendo::raiseRunTimeError(kalendo::NoRoomForTextError);
    } catch (...) {
        kalendo::raiseRunTimeError(kalendo::InternalFailure);
    }
    kalendo::endProgram();
}
