#pragma once
// The console output channel: every line the program writes leaves through it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace kalendo {

// Devices a channel name can select; any other name is a disk file.
enum class DeviceCode : std::uint8_t {
    Keyboard,
    Screen,
    Console,
    Serial1,
    Serial2,
    Printer1,
    Printer2,
    Printer3,
    Pipe,
    DiskFile
};

// The four-letter device names one after another, in the order they are tried
// and of DeviceCode.
constexpr std::size_t DeviceNameLength = 4;
constexpr std::string_view DeviceNames = "KYBD"
                                         "SCRN"
                                         "CONS"
                                         "COM1"
                                         "COM2"
                                         "LPT1"
                                         "LPT2"
                                         "LPT3"
                                         "PIPE";
static_assert(DeviceNames.size() ==
                  DeviceNameLength * static_cast<std::size_t>(DeviceCode::DiskFile),
              "a name of four letters for each device");

// The device Name selects: four letters in any case, then a colon, then anything.
DeviceCode matchDeviceName(std::string_view Name);

enum class OpenMode : std::int16_t { Input = 1, Output = 2 };

// Passed as the record length to take the device's own.
constexpr std::int16_t DefaultRecordLength = -1;

// How many channels can be open at once.
constexpr std::size_t ChannelTableSize = 16;

// One open channel. On the console it holds no system handle, and its mode is
// output, the only one the console serves; no line is ever broken.
struct ConsoleChannel {
    std::uint8_t Number;  // 0 marks a free entry of the channel table
    DeviceCode Device;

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
