#pragma once
// What the start-up code (Start.S) writes when it refuses to run, before any
// other code of the program can and before its data is cleared: each text a
// length, then its bytes, read by name. They are laid out at compile time by
// the run-time services' own report formatter (runtime/dos/StartupTexts.cpp).

#include "platform/dos/freestanding/StartupLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kalendo::dos {

constexpr std::size_t StartupTextCapacity = 64;

struct StartupText {
    std::uint16_t Length;
    std::array<char, StartupTextCapacity> Bytes;
};
static_assert(offsetof(StartupText, Bytes) == STARTUP_TEXT_BYTES, "as Start.S reads a text");

// Where start-up fills in the report's location, counted back from its end.
constexpr std::size_t NoRoomLocationFromEnd = NO_ROOM_LOCATION_FROM_END;

}  // namespace kalendo::dos

// NOLINTBEGIN: the names Start.S uses
extern "C" {

// On MS-DOS 2.00 to 2.09, written twice, with no line end.
extern const kalendo::dos::StartupText VersionRefusal;

// On an 8086, 8088 or 80286.
extern const kalendo::dos::StartupText ProcessorRefusal;

// In a block too small for the data, a stack and some text space: the report
// of run-time error 14, its location filled in where it is written.
extern kalendo::dos::StartupText NoRoomReport;

}  // extern "C"
// NOLINTEND
