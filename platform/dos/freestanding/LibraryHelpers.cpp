// The C library functions that the code generation and the standard headers of
// a program for a bare MS-DOS machine call: memcmp, for the comparison of
// texts; fabs and nearbyintf, for the numeric model. Nothing else is provided:
// a call the compiler makes to another (a 64-bit division, memcpy for a block
// copy) fails the link and names the function.

#include "SoftFloat.hpp"

#include <bit>
#include <cstddef>

// NOLINTBEGIN: the C library's names
extern "C" {

float nearbyintf(float Value) {
    return std::bit_cast<float>(kalendo::softfloat::roundSingleToWhole(
        std::bit_cast<kalendo::softfloat::SingleBits>(Value)));
}
double fabs(double Value) {
    return std::bit_cast<double>(std::bit_cast<kalendo::softfloat::DoubleBits>(Value) &
                                 ~(kalendo::softfloat::DoubleBits{1} << 63U));
}

int memcmp(const void* Left, const void* Right, std::size_t Count) {
    const auto* First = static_cast<const unsigned char*>(Left);
    const auto* Second = static_cast<const unsigned char*>(Right);
    for (; Count > 0; --Count, ++First, ++Second) {
        if (*First != *Second) {
            return *First < *Second ? -1 : 1;
        }
    }
    return 0;
}

}  // extern "C"
// NOLINTEND
