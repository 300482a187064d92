#pragma once
// The table of open channels, in the program's data: one entry a channel, at
// most one open channel a number. Nothing here raises a run-time error, so
// the end of the process closes the channels through it whatever has failed.
// Its operations are inline: every line written looks up its channel.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// One open channel. On the console it holds no system handle, and its mode is
// output, the only one the console serves; no line is ever broken.
struct ChannelEntry {
    std::uint8_t Number;  // 0 marks a free entry
    DeviceCode Device;
};

// How many channels can be open at once.
constexpr std::size_t ChannelTableSize = 16;

// The table itself, zero at start: every entry free.
inline std::array<ChannelEntry, ChannelTableSize> ChannelTable{};

// The open channel Number, or none (nullptr).
inline ChannelEntry* findOpenChannel(std::int16_t Number) {
    auto* const Entry = std::find_if(ChannelTable.begin(), ChannelTable.end(),
                                     [Number](const ChannelEntry& Channel) {
                                         return Channel.Number != 0 && Channel.Number == Number;
                                     });
    return Entry == ChannelTable.end() ? nullptr : std::to_address(Entry);
}

// A free entry of the table, or none (nullptr) when every one is in use.
inline ChannelEntry* freeChannelEntry() {
    auto* const Free =
        std::find_if(ChannelTable.begin(), ChannelTable.end(),
                     [](const ChannelEntry& Channel) { return Channel.Number == 0; });
    return Free == ChannelTable.end() ? nullptr : std::to_address(Free);
}

// Closes every open channel.
inline void closeEveryChannel() {
    ChannelTable.fill({});
}

}  // namespace kalendo
