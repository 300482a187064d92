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
#include <span>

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

// One output block: the channel opened, every line written, the channel closed.
void writeBlock(std::span<const std::string_view> Lines) {
    ConsoleChannel::open(ConsoleName, ConsoleNumber, DefaultRecordLength, ConsoleMode);
    for (const std::string_view Line : Lines) {
        ConsoleChannel::writeLine(ConsoleNumber, Line);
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

    // Both help forms fail the ten-byte length check, so ValidFlag is already clear for them and
    // the conditions below pick exactly one block. "/h" matches too, being upper-cased by now, but
    // "/H " with a trailing blank gets the error block.
    const bool HelpWanted = Values.ArgumentText.empty() || Values.ArgumentText == HelpRequest;
    if (isTrue(Values.ValidFlag)) {
        countDays(Values);
        buildResultLine(Values);
        writeBlock(std::array{SpacerLine, Values.ResultLine.view()});
    }
    if (!isTrue(Values.ValidFlag) && !HelpWanted) {
        writeBlock(ErrorBlock);
    }
    if (HelpWanted) {
        writeBlock(HelpScreen);
    }
}

}  // namespace kalendo
