// Text values on MS-DOS. A text that does not fit ends the program as the
// platform layer says (a run-time error), never as a crash or an overwrite. The
// standard headers' failure hooks end it too, as the hosted builds' main does
// with the exceptions they would throw.

#include "TextSpace.hpp"

#include <cstddef>
#include <cstdint>
#include <new>

extern "C" {
// Set by the linker after the program's data, aligned for operator new.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern char __text_space_start[];
}

namespace {

constexpr std::size_t Alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

char* Next = nullptr;
char* Limit = nullptr;
kalendo::dos::TextSpaceFailureHandler FailureHandler = nullptr;

[[noreturn]] void fail(kalendo::dos::TextSpaceFailure Failure, const void* Caller) {
    FailureHandler(Failure, Caller);
    __builtin_unreachable();  // the handler does not return
}

void* allocate(std::size_t Size) {
    const std::size_t Rounded = (Size + Alignment - 1) & ~(Alignment - 1);
    if (Rounded < Size || Limit == nullptr || Rounded > static_cast<std::size_t>(Limit - Next)) {
        fail(kalendo::dos::TextSpaceFailure::Exhausted, __builtin_return_address(0));
    }
    void* const Block = Next;
    Next += Rounded;
    return Block;
}

}  // namespace

void kalendo::dos::provideTextSpace(char* End, TextSpaceFailureHandler OnFailure) {
    Next = &__text_space_start[0];
    Limit = End;
    FailureHandler = OnFailure;
}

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

// What the standard headers call where a hosted build would throw. The names
// are the C++ library's own; built without exceptions, these end the run.
// NOLINTBEGIN: the library's names
namespace std {

[[noreturn]] void __throw_bad_alloc();
[[noreturn]] void __throw_length_error(const char* What);
[[noreturn]] void __throw_logic_error(const char* What);
[[noreturn]] void __throw_out_of_range(const char* What);
[[noreturn]] void __throw_out_of_range_fmt(const char* What, ...);

void __throw_bad_alloc() {
    fail(kalendo::dos::TextSpaceFailure::Exhausted, __builtin_return_address(0));
}
void __throw_length_error(const char* /*What*/) {
    fail(kalendo::dos::TextSpaceFailure::LibraryFailure, __builtin_return_address(0));
}
void __throw_logic_error(const char* /*What*/) {
    fail(kalendo::dos::TextSpaceFailure::LibraryFailure, __builtin_return_address(0));
}
void __throw_out_of_range(const char* /*What*/) {
    fail(kalendo::dos::TextSpaceFailure::LibraryFailure, __builtin_return_address(0));
}
void __throw_out_of_range_fmt(const char* /*What*/, ...) {
    fail(kalendo::dos::TextSpaceFailure::LibraryFailure, __builtin_return_address(0));
}

}  // namespace std
// NOLINTEND
