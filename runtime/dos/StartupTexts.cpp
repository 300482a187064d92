// The texts of MS-DOS's start-up refusals, laid out by the report's own
// formatter, so that the report of error 14 that start-up writes is one the
// program would write.

#include "platform/dos/StartupTexts.hpp"

#include "runtime/LineEnd.hpp"
#include "runtime/RunTimeErrorReport.hpp"

#include <array>
#include <string_view>

namespace {

using kalendo::dos::StartupText;

static_assert(kalendo::dos::StartupTextCapacity >= kalendo::ErrorReportCapacity,
              "a start-up text holds the longest report");

constexpr StartupText textOf(std::string_view First, std::string_view Second = {}) {
    StartupText Text{static_cast<std::uint16_t>(First.size() + Second.size()), {}};
    std::size_t At = 0;
    for (const std::string_view Piece : {First, Second}) {
        for (const char Byte : Piece) {
            Text.Bytes[At++] = Byte;
        }
    }
    return Text;
}

// The report of run-time error 14, laid out as every report is; its location is
// filled in when it is written.
constexpr StartupText noRoomReport() {
    std::array<char, kalendo::ErrorReportCapacity> Buffer{};
    return textOf(kalendo::formatRunTimeErrorReport(kalendo::NoRoomForTextError, {0, 0}, Buffer));
}

// The location stands where start-up fills it in: "SSSS:OOOO", then CR LF, at
// the report's end.
constexpr bool locationEndsTheReport(const StartupText& Text) {
    const std::string_view Bytes(Text.Bytes.data(), Text.Length);
    return kalendo::dos::NoRoomLocationFromEnd ==
               kalendo::report::LocationDigits + kalendo::LineEnd.size() &&
           Bytes.substr(Bytes.size() - kalendo::dos::NoRoomLocationFromEnd) == "0000:0000\r\n";
}
static_assert(locationEndsTheReport(noRoomReport()), "as Start.S fills in the location");

}  // namespace

// NOLINTBEGIN: the names Start.S uses
extern "C" const StartupText VersionRefusal = textOf(kalendo::report::InternalText);

extern "C" const StartupText ProcessorRefusal =
    textOf("KALENDO needs an 80386 or later processor.", kalendo::LineEnd);

extern "C" {
StartupText NoRoomReport = noRoomReport();
}
// NOLINTEND
