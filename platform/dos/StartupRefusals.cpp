// What start-up writes when it refuses to run, before the data is cleared and
// before anything is taken over: a text on an older processor (written in 8086
// code) and on MS-DOS 2.00 to 2.09, and in a block too small the report of
// run-time error 14, laid out as every report is. Start.S writes each.

#include "DosEntryPoints.hpp"
#include "base/LineEnd.hpp"
#include "base/RunTimeErrorReport.hpp"
#include "platform/dos/freestanding/StartupLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

// A text as Start.S writes it: its length, then its bytes.
template <std::size_t Size>
struct StartupText {
    std::uint16_t Length;
    std::array<char, Size> Bytes;
};
static_assert(offsetof(StartupText<1>, Bytes) == STARTUP_TEXT_BYTES, "as Start.S reads a text");

template <std::size_t Size>
constexpr StartupText<Size> textOf(std::string_view First, std::string_view Second = {}) {
    StartupText<Size> Text{static_cast<std::uint16_t>(Size), {}};
    std::size_t At = 0;
    for (const std::string_view Piece : {First, Second}) {
        for (const char Byte : Piece) {
            Text.Bytes[At++] = Byte;
        }
    }
    return Text;
}

constexpr std::string_view ProcessorText = "KALENDO needs an 80386 or later processor.";

// The report of run-time error 14, laid out as every report is; its location
// is filled in where start-up refuses the block.
constexpr std::size_t NoRoomReportSize = [] {
    std::array<char, kalendo::ErrorReportCapacity> Buffer{};
    return kalendo::formatRunTimeErrorReport(kalendo::NoRoomForTextError, {}, Buffer).size();
}();

constexpr StartupText<NoRoomReportSize> noRoomReport() {
    std::array<char, kalendo::ErrorReportCapacity> Buffer{};
    return textOf<NoRoomReportSize>(
        kalendo::formatRunTimeErrorReport(kalendo::NoRoomForTextError, {}, Buffer));
}

// The location, "SSSS:OOOO", ends the report, before its CR LF.
constexpr std::size_t NoRoomLocationAt =
    NoRoomReportSize - kalendo::report::LocationDigits - kalendo::LineEnd.size();

}  // namespace

// NOLINTBEGIN: the names Start.S uses
// On MS-DOS 2.00 to 2.09, written twice, with no line end.
extern "C" const StartupText<kalendo::report::InternalText.size()> VersionRefusal =
    textOf<kalendo::report::InternalText.size()>(kalendo::report::InternalText);

// On an 8086, 8088 or 80286.
extern "C" const StartupText<ProcessorText.size() + kalendo::LineEnd.size()> ProcessorRefusal =
    textOf<ProcessorText.size() + kalendo::LineEnd.size()>(ProcessorText, kalendo::LineEnd);

// In a block too small for the data, a stack and some text space.
extern "C" {
StartupText<NoRoomReportSize> NoRoomReport = noRoomReport();
}
// NOLINTEND

// Written by the report's own hexadecimal writer.
void dosPlaceNoRoomLocation(std::uint32_t Segment, std::uint32_t Offset) {
    kalendo::TextWriter Location(
        std::span<char>(&NoRoomReport.Bytes[NoRoomLocationAt], kalendo::report::LocationDigits));
    (void)(kalendo::report::appendHex(Location, static_cast<std::uint16_t>(Segment)) &&
           Location.append(':') &&
           kalendo::report::appendHex(Location, static_cast<std::uint16_t>(Offset)));
}
