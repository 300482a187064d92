// Number to text on arbitrary 4-byte patterns against the independent reference.

#include "runtime/NumberToText.hpp"
#include "tests/support/NumberTextReference.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    // Inputs of any other length are skipped, so each run tests exactly one bit pattern.
    if (Size != 4) {
        return 0;
    }
    std::uint32_t Bits = 0;
    // The bytes are taken in the machine's own order: on a little-endian host 00 00 80 3F becomes
    // 3F800000, the pattern of 1.0.
    std::memcpy(&Bits, Data, sizeof Bits);
    std::array<char, kalendo::NumberTextCapacity> Buffer{};
    const std::string Text(Buffer.data(), kalendo::bitsToText(Bits, Buffer));
    if (Text != kalendo::testing::referenceNumberText(Bits)) {
        std::fprintf(stderr, "%08X: \"%s\" against \"%s\"\n", Bits, Text.c_str(),
                     kalendo::testing::referenceNumberText(Bits).c_str());
        std::abort();
    }
    return 0;
}
