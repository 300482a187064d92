// The program's single pass.

#include "MainRoutine.hpp"

#include "AsciiCase.hpp"
#include "ConsoleChannel.hpp"
#include "DateValidation.hpp"
#include "DayCount.hpp"
#include "ProgramValues.hpp"
#include "ResultSentence.hpp"
#include "Screens.hpp"

#include <algorithm>
#include <span>

namespace kalendo {
namespace {

constexpr std::string_view ConsoleName = "cons:";
constexpr std::int16_t ConsoleNumber = 1;
constexpr auto ConsoleMode = static_cast<std::int16_t>(OpenMode::Output);
constexpr std::string_view HelpRequest = "/H";

void openConsole() {
    ConsoleChannel::open(ConsoleName, ConsoleNumber, DefaultRecordLength, ConsoleMode);
}

void writeBlock(std::span<const std::string_view> Lines) {
    openConsole();
    for (const std::string_view Line : Lines) {
        ConsoleChannel::writeLine(ConsoleNumber, Line);
    }
    ConsoleChannel::close({ConsoleNumber});
}

}  // namespace

std::string normalizeArgument(std::string_view CommandTail) {
    const auto* const Start =
        std::find_if(CommandTail.begin(), CommandTail.end(), [](char Byte) { return Byte != ' '; });
    const auto* const End = std::find_if(Start, CommandTail.end(),
                                         [](char Byte) { return Byte == '\r' || Byte == '\0'; });
    std::string Argument(Start, End);
    std::transform(Argument.begin(), Argument.end(), Argument.begin(), upperCase);
    return Argument;
}

void answerQuery(std::string_view CommandTail) {
    ProgramValues Values;
    Values.ArgumentText = normalizeArgument(CommandTail);
    validateDate(Values);

    const bool HelpWanted = Values.ArgumentText.empty() || Values.ArgumentText == HelpRequest;
    if (isTrue(Values.ValidFlag)) {
        countDays(Values);
        openConsole();
        buildResultLine(Values);
        ConsoleChannel::writeLine(ConsoleNumber, SpacerLine);
        ConsoleChannel::writeLine(ConsoleNumber, Values.ResultLine.view());
        ConsoleChannel::close({ConsoleNumber});
    }
    if (!isTrue(Values.ValidFlag) && !HelpWanted) {
        writeBlock(ErrorBlock);
    }
    if (HelpWanted) {
        writeBlock(HelpScreen);
    }
}

}  // namespace kalendo
