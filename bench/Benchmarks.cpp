// Nanoseconds per call of the conversions and of a whole query, beside the
// standard library's own conversions.

#include "app/MainRoutine.hpp"
#include "runtime/NumberToText.hpp"
#include "runtime/TextToNumber.hpp"
#include "tests/support/CapturePlatform.hpp"
#include "tests/support/TextTail.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>

namespace {

// Times number formatting, number parsing and a whole query, the first two beside standard
// conversions fed the same inputs. Each benchmark uses range(0) as an unchecked index into one of
// the tables, and the registrations at the end supply it, so a table and its DenseRange must
// change together.
constexpr std::array<float, 4> Values{2.0F, 1990.0F, 0.1234567F, 3.4028235E38F};

void numberToText(benchmark::State& State) {
    const float Value = Values[static_cast<std::size_t>(State.range(0))];
    std::array<char, kalendo::NumberTextCapacity> Buffer{};
    for (auto _ : State) {
        benchmark::DoNotOptimize(kalendo::numberToText(Value, Buffer));
        benchmark::ClobberMemory();
    }
}

void toChars(benchmark::State& State) {
    const float Value = Values[static_cast<std::size_t>(State.range(0))];
    std::array<char, 32> Buffer{};
    for (auto _ : State) {
        benchmark::DoNotOptimize(
            std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), Value));
        benchmark::ClobberMemory();
    }
}

void printfSevenDigits(benchmark::State& State) {
    const float Value = Values[static_cast<std::size_t>(State.range(0))];
    std::array<char, 32> Buffer{};
    for (auto _ : State) {
        // Rounds to seven significant digits, where to_chars writes the shortest text that reads
        // back as the same float: the largest value gives 3.402823E+38 here.
        benchmark::DoNotOptimize(
            std::snprintf(Buffer.data(), Buffer.size(), "%.7G", static_cast<double>(Value)));
        benchmark::ClobberMemory();
    }
}

constexpr std::array<std::string_view, 3> Fields{"05", "1990", "2147483647"};

void textToNumber(benchmark::State& State) {
    const std::string_view Text = Fields[static_cast<std::size_t>(State.range(0))];
    for (auto _ : State) {
        benchmark::DoNotOptimize(kalendo::textToNumber(Text));
    }
}

void fromChars(benchmark::State& State) {
    const std::string_view Text = Fields[static_cast<std::size_t>(State.range(0))];
    for (auto _ : State) {
        std::int32_t Value = 0;
        benchmark::DoNotOptimize(std::from_chars(Text.data(), Text.data() + Text.size(), Value));
        // from_chars returns just a pointer and an error code, so the parsed number needs its own
        // sink or the store could be optimised away.
        benchmark::DoNotOptimize(Value);
    }
}

// One query for each outcome: an accepted date, month 13 for the error block, and the help screen.
constexpr std::array<std::string_view, 3> Queries{"05/02/1990", "13/02/1990", "/H"};

// From command tail to the bytes written, collected in memory.
void wholeQuery(benchmark::State& State) {
    const kalendo::testing::TextTail Tail(Queries[static_cast<std::size_t>(State.range(0))]);
    for (auto _ : State) {
        // Emptied on every pass so that output does not pile up over the iterations; the clearing
        // is part of the measured time.
        kalendo::testing::capturedOutput().clear();
        kalendo::answerQuery(Tail.tail());
        benchmark::DoNotOptimize(kalendo::testing::capturedOutput().data());
    }
}

}  // namespace

// DenseRange includes both ends, so 0 to 3 covers the four floats and 0 to 2 the three texts or
// queries.
BENCHMARK(numberToText)->DenseRange(0, 3);
BENCHMARK(toChars)->DenseRange(0, 3);
BENCHMARK(printfSevenDigits)->DenseRange(0, 3);
BENCHMARK(textToNumber)->DenseRange(0, 2);
BENCHMARK(fromChars)->DenseRange(0, 2);
BENCHMARK(wholeQuery)->DenseRange(0, 2);
BENCHMARK_MAIN();
