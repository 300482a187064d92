// The console output channel.

#include "ConsoleChannel.hpp"

#include "AsciiCase.hpp"
#include "RunTimeError.hpp"
#include "StandardOutput.hpp"

#include <algorithm>
#include <array>
#include <memory>

namespace kalendo {
namespace {

constexpr char DeviceMark = ':';
constexpr std::uint16_t HighestChannelNumber = 255;

// A table of channels, though only the console is ever opened: opening and
// closing check numbers, names and modes, and their errors (5, 52, 54, 55, 68)
// are the system's own behaviour.
std::array<ConsoleChannel, ChannelTableSize> ChannelTable{};

// Negative numbers count as numbers above 255, as the 16-bit word would.
bool isChannelNumber(std::int16_t Number) {
    return static_cast<std::uint16_t>(Number) <= HighestChannelNumber;
}

ConsoleChannel* findOpen(std::int16_t Number) {
    auto* const Entry = std::find_if(ChannelTable.begin(), ChannelTable.end(),
                                     [Number](const ConsoleChannel& Channel) {
                                         return Channel.Number != 0 && Channel.Number == Number;
                                     });
    return Entry == ChannelTable.end() ? nullptr : std::to_address(Entry);
}

}  // namespace

DeviceCode matchDeviceName(std::string_view Name) {
    if (Name.size() <= DeviceNameLength || Name[DeviceNameLength] != DeviceMark) {
        return DeviceCode::DiskFile;
    }
    for (std::size_t Device = 0; Device * DeviceNameLength < DeviceNames.size(); ++Device) {
        const char* const Wanted = &DeviceNames[Device * DeviceNameLength];
        if (std::equal(Wanted, Wanted + DeviceNameLength, Name.begin(),
                       [](char Letter, char Given) { return Letter == upperCase(Given); })) {
            return static_cast<DeviceCode>(Device);
        }
    }
    return DeviceCode::DiskFile;
}

void ConsoleChannel::open(std::string_view Name, std::int16_t Number, std::int16_t RecordLength,
                          std::int16_t Mode) {
    if (!isChannelNumber(Number) || Name.empty()) {
        raiseRunTimeError(BadChannelNumberError);
    }
    const DeviceCode Device = matchDeviceName(Name);
    if (Number == 0) {
        raiseRunTimeError(BadChannelNumberError);
    }
    if (findOpen(Number) != nullptr) {
        raiseRunTimeError(ChannelAlreadyOpenError);
    }
    if (RecordLength != DefaultRecordLength && RecordLength <= 0) {
        raiseRunTimeError(BadArgumentError);
    }
    if (Device == DeviceCode::Console && Mode != static_cast<std::int16_t>(OpenMode::Output)) {
        raiseRunTimeError(BadChannelModeError);
    }
    // The program opens no file and reaches no device but the console.
    if (Device != DeviceCode::Console) {
        raiseRunTimeError(DeviceUnavailableError);
    }
    auto* const Free =
        std::find_if(ChannelTable.begin(), ChannelTable.end(),
                     [](const ConsoleChannel& Channel) { return Channel.Number == 0; });
    if (Free == ChannelTable.end()) {
        raiseRunTimeError(NoRoomForChannelError);
    }
    *Free = {static_cast<std::uint8_t>(Number), Device};
}

void ConsoleChannel::writeLine(std::int16_t Number, std::string_view Text) {
    const ConsoleChannel* Channel = isChannelNumber(Number) ? findOpen(Number) : nullptr;
    if (Channel == nullptr) {
        raiseRunTimeError(BadChannelNumberError);
    }
    writeStandardOutput(Text);
}

void ConsoleChannel::close(std::initializer_list<std::int16_t> Numbers) {
    if (Numbers.size() == 0) {
        ChannelTable.fill({});
        return;
    }
    for (const std::int16_t Number : Numbers) {
        if (ConsoleChannel* const Channel = findOpen(Number)) {
            Channel->Number = 0;
        }
    }
}

}  // namespace kalendo
