// Raises the run-time error named by the first word of its command tail
// (decimal, or hexadecimal after 0x) after writing each further word as a
// line on the console channel. Built for every platform the program runs on.

#include "runtime/ConsoleChannel.hpp"
#include "runtime/ProcessStart.hpp"
#include "runtime/RunTimeError.hpp"
#include "runtime/TailReader.hpp"

#include <string>

namespace {

// The words of the tail, blank apart.
std::string nextWord(kalendo::TailReader& Bytes) {
    while (!Bytes.atEnd() && Bytes.current() == ' ') {
        Bytes.advance();
    }
    std::string Word;
    for (; !Bytes.atEnd() && Bytes.current() != ' '; Bytes.advance()) {
        Word += Bytes.current();
    }
    return Word;
}

kalendo::RunTimeErrorCode codeOf(const std::string& Word) {
    const bool Hexadecimal = Word.starts_with("0x");
    unsigned Code = 0;
    for (const char Digit : Hexadecimal ? Word.substr(2) : Word) {
        const unsigned Value = Digit <= '9' ? Digit - '0' : (Digit | 0x20) - 'a' + 10;
        Code = Code * (Hexadecimal ? 16 : 10) + Value;
    }
    return static_cast<kalendo::RunTimeErrorCode>(Code);
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
    using namespace kalendo;
    TailReader Bytes(startProgram(ArgumentCount, Arguments));
    const RunTimeErrorCode Code = codeOf(nextWord(Bytes));
    ConsoleChannel::open("cons:", 1, DefaultRecordLength,
                         static_cast<std::int16_t>(OpenMode::Output));
    for (std::string Line = nextWord(Bytes); !Line.empty(); Line = nextWord(Bytes)) {
        ConsoleChannel::writeLine(1, Line);
    }
    raiseRunTimeError(Code);
}
