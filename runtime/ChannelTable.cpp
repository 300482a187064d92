// The table of open channels.

#include "ChannelTable.hpp"

#include <algorithm>
#include <array>
#include <memory>

namespace kalendo {
namespace {

std::array<ChannelEntry, ChannelTableSize> ChannelTable{};

}  // namespace

ChannelEntry* findOpenChannel(std::int16_t Number) {
    auto* const Entry = std::find_if(ChannelTable.begin(), ChannelTable.end(),
                                     [Number](const ChannelEntry& Channel) {
                                         return Channel.Number != 0 && Channel.Number == Number;
                                     });
    return Entry == ChannelTable.end() ? nullptr : std::to_address(Entry);
}

ChannelEntry* freeChannelEntry() {
    auto* const Free =
        std::find_if(ChannelTable.begin(), ChannelTable.end(),
                     [](const ChannelEntry& Channel) { return Channel.Number == 0; });
    return Free == ChannelTable.end() ? nullptr : std::to_address(Free);
}

void closeEveryChannel() {
    ChannelTable.fill({});
}

}  // namespace kalendo
