// The writes to standard output that the console channel and the end
// sequence share.

#include "StandardOutput.hpp"

#include <algorithm>
#include <array>

namespace kalendo {

platform::WriteOutcome writeJoined(std::string_view First, std::string_view Second) {
    constexpr auto Output = platform::StandardStream::Output;
    if (First.size() + Second.size() > LineBufferSize) {
        const platform::WriteOutcome Outcome = platform::writeBytes(Output, First);
        return Outcome != platform::Written ? Outcome : platform::writeBytes(Output, Second);
    }
    std::array<char, LineBufferSize> Line;  // scratch space, filled before it is read
    char* const End = std::copy(First.begin(), First.end(), Line.data());
    std::copy(Second.begin(), Second.end(), End);
    return platform::writeBytes(Output, {Line.data(), First.size() + Second.size()});
}

}  // namespace kalendo
