// Text values on MS-DOS: a fixed arena inside the program's one segment, handed
// out from the bottom up. A text that does not fit is run-time error
// NoRoomForTextError, never a crash or an overwrite. The standard headers'
// failure hooks end as run-time errors too, as the hosted builds' main does
// with the exceptions they would throw.

#include "RunTimeError.hpp"

#include <array>
#include <bits/functexcept.h>
#include <cstddef>
#include <new>

namespace {

// The program's own texts need a few hundred bytes; the rest is for an NO87 value.
constexpr std::size_t TextSpaceSize = 16 * 1024;
constexpr std::size_t Alignment = 4;

alignas(Alignment) std::array<char, TextSpaceSize> TextSpace;
std::size_t Used = 0;

void* allocate(std::size_t Size) {
    const std::size_t Rounded = (Size + Alignment - 1) & ~(Alignment - 1);
    if (Rounded < Size || Rounded > TextSpace.size() - Used) {
        kalendo::raiseRunTimeError(kalendo::NoRoomForTextError);
    }
    void* const Block = &TextSpace[Used];
    Used += Rounded;
    return Block;
}

}  // namespace

void* operator new(std::size_t Size) {
    return allocate(Size);
}
void* operator new[](std::size_t Size) {
    return allocate(Size);
}
// A run lives for a moment and makes a handful of texts: nothing is given back.
void operator delete(void* /*Block*/) noexcept {}
void operator delete[](void* /*Block*/) noexcept {}
void operator delete(void* /*Block*/, std::size_t /*Size*/) noexcept {}
void operator delete[](void* /*Block*/, std::size_t /*Size*/) noexcept {}

namespace std {

void __throw_bad_alloc() {
    kalendo::raiseRunTimeError(kalendo::NoRoomForTextError);
}
void __throw_length_error(const char* /*What*/) {
    kalendo::raiseRunTimeError(kalendo::InternalFailure);
}
void __throw_logic_error(const char* /*What*/) {
    kalendo::raiseRunTimeError(kalendo::InternalFailure);
}
void __throw_out_of_range(const char* /*What*/) {
    kalendo::raiseRunTimeError(kalendo::InternalFailure);
}
void __throw_out_of_range_fmt(const char* /*What*/, ...) {
    kalendo::raiseRunTimeError(kalendo::InternalFailure);
}

}  // namespace std
