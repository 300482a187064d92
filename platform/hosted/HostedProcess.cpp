// The end of the process and the report's location on the hosted systems.

#include "HostedProcess.hpp"

#include "platform/Platform.hpp"

#include <cstdint>
#include <cstdlib>

namespace kalendo::platform {

void exitProcess(int Status) {
    std::exit(Status);
}

// The offset into the executable's own image, which does not move with where
// the system loads it, as segment (high half) and offset (low half).
ErrorLocation codeLocation(const void* CodeAddress) {
    const std::uintptr_t Offset = reinterpret_cast<std::uintptr_t>(CodeAddress) -  // NOLINT
                                  reinterpret_cast<std::uintptr_t>(imageStart());  // NOLINT
    return {static_cast<std::uint16_t>(Offset >> 16U),
            static_cast<std::uint16_t>(Offset & 0xFFFFU)};
}

}  // namespace kalendo::platform
