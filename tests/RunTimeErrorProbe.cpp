// Raises the run-time error named by its first argument (decimal, or hexadecimal
// with 0x) after writing each further argument as a line on the console channel.

#include "ConsoleChannel.hpp"
#include "Platform.hpp"
#include "ProcessLifecycle.hpp"
#include "RunTimeError.hpp"

#include <cstdlib>

int main(int ArgumentCount, char** Arguments) {
    using namespace kalendo;
    startProgram();
    ConsoleChannel::open("cons:", 1, DefaultRecordLength,
                         static_cast<std::int16_t>(OpenMode::Output));
    for (int Index = 2; Index < ArgumentCount; ++Index) {
        ConsoleChannel::writeLine(1, Arguments[Index]);
    }
    const auto Code = ArgumentCount > 1 ? std::strtoul(Arguments[1], nullptr, 0) : 0;
    raiseRunTimeError(static_cast<RunTimeErrorCode>(Code));
}
