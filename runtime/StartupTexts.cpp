// What start-up writes when it refuses to run, before any other code of the
// program runs and before its data is cleared: each a length, then its bytes,
// written by Start.S through handle 1.

#include "LineEnd.hpp"
#include "RunTimeErrorReport.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

struct StartupText {
    std::uint16_t Length;
    std::array<char, kalendo::ErrorReportCapacity> Bytes;
};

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

}  // namespace

// NOLINTBEGIN: the names Start.S uses

// On MS-DOS 2.00 to 2.09, written twice, with no line end.
extern "C" const StartupText VersionRefusal = textOf(kalendo::report::InternalText);

// On an 8086, 8088 or 80286.
extern "C" const StartupText ProcessorRefusal =
    textOf("KALENDO needs an 80386 or later processor.", kalendo::LineEnd);

// In a block too small for the data, a stack and some text space.
extern "C" {
StartupText NoRoomReport = noRoomReport();
}

// NOLINTEND
