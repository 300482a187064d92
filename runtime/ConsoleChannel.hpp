#pragma once
// The console output channel: every line the program writes leaves through it.

#include "ChannelTable.hpp"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace kalendo {

// The device Name selects: four letters in any case, then a colon, then anything.
DeviceCode matchDeviceName(std::string_view Name);

enum class OpenMode : std::int16_t { Input = 1, Output = 2 };

// Passed as the record length to take the device's own.
constexpr std::int16_t DefaultRecordLength = -1;

// The operations of the console channel, on the table of open channels.
struct ConsoleChannel {
    ConsoleChannel() = delete;

    // Opens channel Number on the device that Name selects; raises BadChannelNumberError,
    // ChannelAlreadyOpenError, BadArgumentError, BadChannelModeError, DeviceUnavailableError
    // or NoRoomForChannelError, the first whose check fails.
    static void open(std::string_view Name, std::int16_t Number, std::int16_t RecordLength,
                     std::int16_t Mode);

    // Writes Text, then CR LF, on the open channel Number; raises BadChannelNumberError,
    // or the run-time error that the system's refusal names (DiskFullError for a
    // full disk, DeviceFailureError for most others).
    static void writeLine(std::int16_t Number, std::string_view Text);

    // Closes the listed channels, passing over any not open; an empty list closes all.
    static void close(std::initializer_list<std::int16_t> Numbers);
};

}  // namespace kalendo
