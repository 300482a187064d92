// The program's single pass.

#include "MainRoutine.hpp"

#include "DateValidation.hpp"
#include "DayCount.hpp"
#include "ProgramValues.hpp"
#include "ResultSentence.hpp"
#include "Screens.hpp"
#include "runtime/AsciiCase.hpp"
#include "runtime/ConsoleChannel.hpp"

#include <array>
#include <cstdint>

namespace kalendo {
namespace {

// Turns the command tail into a normalised argument, has it validated and writes one of three
// blocks. One ProgramValues object carries the state between the stages. validateDate has to run
// first, because countDays and buildResultLine rely on the fields, LeapFlag and MonthOffset it
// leaves for an accepted date.
constexpr std::string_view ConsoleName = "cons:";
constexpr std::int16_t ConsoleNumber = 1;
constexpr auto ConsoleMode = static_cast<std::int16_t>(OpenMode::Output);
constexpr std::string_view HelpRequest = "/H";

// One output block: the channel opened, the spacer line and every line after
// it written, the channel closed.
void writeBlock(TextList Lines) {
    ConsoleChannel::open(ConsoleName, ConsoleNumber, DefaultRecordLength, ConsoleMode);
    ConsoleChannel::writeLine(ConsoleNumber, SpacerLine);
    for (std::size_t Line = 0; Line < Lines.size(); ++Line) {
        ConsoleChannel::writeLine(ConsoleNumber, Lines[Line]);
    }
    ConsoleChannel::close({ConsoleNumber});
}

}  // namespace

std::string normalizeArgument(CommandTail Tail) {
    TailReader Bytes(Tail);
    while (!Bytes.atEnd() && Bytes.current() == ' ') {
        Bytes.advance();
    }
    // Measured first, so that however long the tail, it is copied once.
    TailReader End = Bytes;
    std::size_t Length = 0;
    for (; !End.atEnd() && End.current() != '\r'; End.advance()) {
        ++Length;
    }
    std::string Argument(Length, '\0');
    // Needs no end test: Length counted just the bytes before the end or the CR, and Bytes still
    // stands at the first of them.
    for (char& Byte : Argument) {
        Byte = upperCase(Bytes.current());
        Bytes.advance();
    }
    return Argument;
}

void answerQuery(CommandTail Tail) {
    ProgramValues Values(normalizeArgument(Tail));
    validateDate(Values);

    const bool HelpWanted = Values.ArgumentText.empty() || Values.ArgumentText == HelpRequest;
    if (isTrue(Values.ValidFlag)) {
        countDays(Values);
        buildResultLine(Values);
        // The sentence as a list of one line, read where it stands.
        const std::string_view Sentence = Values.ResultLine.view();
        const std::array<std::uint16_t, 2> Bounds{0, static_cast<std::uint16_t>(Sentence.size())};
        writeBlock(TextList(Sentence.data(), Bounds.data(), 1));
    }
    if (!isTrue(Values.ValidFlag) && !HelpWanted) {
        writeBlock(ErrorBlock);
    }
    if (HelpWanted) {
        writeBlock(HelpScreen);
    }
}

}  // namespace kalendo
