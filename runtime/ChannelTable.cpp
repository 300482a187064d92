// The table of open channels.

#include "ChannelTable.hpp"

#include <algorithm>
#include <array>
#include <memory>

namespace kalendo {

ChannelEntry* freeChannelEntry() {
    auto* const Free =
        std::find_if(ChannelTable.begin(), ChannelTable.end(),
                     [](const ChannelEntry& Channel) { return Channel.Number == 0; });
    return Free == ChannelTable.end() ? nullptr : std::to_address(Free);
}

void closeEveryChannel() {
    // A zeroed entry has Number 0, the mark of a free one, so this frees the whole table at once,
    // whether or not channels are open.
    ChannelTable.fill({});
}

}  // namespace kalendo
