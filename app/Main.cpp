// KALENDO: the day of the week for a date typed as mm?dd?yyyy.

#include "MainRoutine.hpp"
#include "runtime/GuardedRun.hpp"
#include "runtime/ProcessEnd.hpp"
#include "runtime/ProcessStart.hpp"

int main(int ArgumentCount, char** Arguments) {
    kalendo::runGuarded([ArgumentCount, Arguments] {
        kalendo::answerQuery(kalendo::startProgram(ArgumentCount, Arguments));
    });
    kalendo::endProgram();
}
