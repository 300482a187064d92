// The console output channel.

#include "ConsoleChannel.hpp"

#include "AsciiCase.hpp"
#include "RunTimeError.hpp"
#include "StandardOutput.hpp"
#include "base/LineEnd.hpp"

#include <algorithm>

namespace kalendo {
namespace {

constexpr char DeviceMark = ':';
constexpr std::uint16_t HighestChannelNumber = 255;

// Negative numbers count as numbers above 255, as the 16-bit word would.
bool isChannelNumber(std::int16_t Number) {
    // -1 becomes 65535 and fails; 0 passes, so callers must deal with it themselves.
    return static_cast<std::uint16_t>(Number) <= HighestChannelNumber;
}

}  // namespace

DeviceCode matchDeviceName(std::string_view Name) {
    // The size test keeps the index in range. "CONS" without its colon is a disk file, while text
    // after the colon is ignored.
    if (Name.size() <= DeviceNameLength || Name[DeviceNameLength] != DeviceMark) {
        return DeviceCode::DiskFile;
    }
    for (std::size_t Device = 0; Device * DeviceNameLength < DeviceNames.size(); ++Device) {
        // Device 2 starts at offset 8, "CONS", and the index itself casts to DeviceCode::Console.
        const char* const Wanted = &DeviceNames[Device * DeviceNameLength];
        if (std::equal(Wanted, Wanted + DeviceNameLength, Name.begin(),
                       [](char Letter, char Given) { return Letter == upperCase(Given); })) {
            return static_cast<DeviceCode>(Device);
        }
    }
    return DeviceCode::DiskFile;
}

// Only the console is ever opened, yet opening checks numbers, names and modes
// as the system always has, and raises their errors (5, 7, 52, 54, 55, 68).
void ConsoleChannel::open(std::string_view Name, std::int16_t Number, std::int16_t RecordLength,
                          std::int16_t Mode) {
    // The order of the checks decides which error is raised when several apply.
    if (!isChannelNumber(Number) || Name.empty()) {
        raiseRunTimeError(BadChannelNumberError);
    }
    const DeviceCode Device = matchDeviceName(Name);
    if (Number == 0) {
        raiseRunTimeError(BadChannelNumberError);
    }
    if (findOpenChannel(Number) != nullptr) {
        raiseRunTimeError(ChannelAlreadyOpenError);
    }
    // The default is let through before the sign test, whatever its value.
    if (RecordLength != DefaultRecordLength && RecordLength <= 0) {
        raiseRunTimeError(BadArgumentError);
    }
    // Tested before the device is refused, so a wrong mode is reported for the console alone.
    if (Device == DeviceCode::Console && Mode != static_cast<std::int16_t>(OpenMode::Output)) {
        raiseRunTimeError(BadChannelModeError);
    }
    // The program opens no file and reaches no device but the console.
    if (Device != DeviceCode::Console) {
        raiseRunTimeError(DeviceUnavailableError);
    }
    // The table changes only after every check has passed; a seventeenth channel finds no entry.
    ChannelEntry* const Free = freeChannelEntry();
    if (Free == nullptr) {
        raiseRunTimeError(NoRoomForChannelError);
    }
    *Free = {static_cast<std::uint8_t>(Number), Device};
}

void ConsoleChannel::writeLine(std::int16_t Number, std::string_view Text) {
    // Number 0 is caught by the lookup, which never matches a free entry.
    if (!isChannelNumber(Number) || findOpenChannel(Number) == nullptr) {
        raiseRunTimeError(BadChannelNumberError);
    }
    // The entry's device is not consulted, since open admits only the console.
    raiseIfRefused(writeJoined(Text, LineEnd));
}

void ConsoleChannel::close(std::initializer_list<std::int16_t> Numbers) {
    // An empty list means all channels, not none.
    if (Numbers.size() == 0) {
        closeEveryChannel();
        return;
    }
    for (const std::int16_t Number : Numbers) {
        // Numbers that are not open, or are listed twice, are passed over without an error.
        if (ChannelEntry* const Channel = findOpenChannel(Number)) {
            Channel->Number = 0;
        }
    }
}

}  // namespace kalendo
