// Field text to number on arbitrary bytes against a plain reference scan,
// the overflow errors included.

#include "runtime/TextToNumber.hpp"
#include "tests/support/CapturePlatform.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>

namespace {

// The whole number at the start of Text, or nothing where it overflows.
std::optional<double> referenceScan(std::string_view Text) {
    std::size_t At = 0;
    while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t' || Text[At] == '\n')) {
        ++At;
    }
    const bool Minus = At < Text.size() && Text[At] == '-';
    // At most one sign is taken. Text without digits after it, such as "" or "+-5", leaves
    // Magnitude at 0 and reads as zero.
    At += At < Text.size() && (Text[At] == '-' || Text[At] == '+') ? 1 : 0;
    unsigned long long Magnitude = 0;
    while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9') {
        Magnitude = Magnitude * 10 + static_cast<unsigned>(Text[At++] - '0');
        // Checked after each digit, so Magnitude is at most 4294967295 before the next one and the
        // multiplication stays far inside 64 bits; a long run of digits cannot wrap round to a
        // small value.
        if (Magnitude > 0xFFFFFFFFULL) {
            return std::nullopt;
        }
    }
    // The negative side reaches one further: "-2147483648" is a value, "2147483648" is an
    // overflow.
    if (Magnitude > (Minus ? 0x80000000ULL : 0x7FFFFFFFULL)) {
        return std::nullopt;
    }
    // Adding 0.0 turns the -0.0 that "-0" would give into +0.0.
    return Minus ? -static_cast<double>(Magnitude) + 0.0 : static_cast<double>(Magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    using namespace kalendo::testing;
    static const std::regex Report(
        "\r\nError 06 occurred in module KALENDO  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const std::optional<double> Expected = referenceScan(Text);
    capturedOutput().clear();
    try {
        const double Result = kalendo::textToNumber(Text);
        // The signs are compared as well, because -0.0 == 0.0 would let a zero of the wrong sign
        // pass.
        if (!Expected || Result != *Expected || std::signbit(Result) != std::signbit(*Expected)) {
            std::fprintf(stderr, "read %.17g, expected %s\n", Result,
                         Expected ? std::to_string(*Expected).c_str() : "error 6");
            std::abort();
        }
    } catch (const ProcessEnded& Ended) {
        if (Expected || Ended.Status != 255 || !std::regex_match(capturedOutput(), Report)) {
            std::fprintf(stderr, "ended with %d: %s\n", Ended.Status, capturedOutput().c_str());
            std::abort();
        }
    }
    return 0;
}
