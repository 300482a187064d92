// Checks the number-to-text conversion on every one of the 2^32 bit patterns
// against the independent reference computation, on every core it may run on
// (its affinity mask), saying every half minute how far it has come and at
// what rate, and at the end how long it took.
//
//   build/default/tests/verify-number-text [first-pattern last-pattern]

#include "runtime/NumberToText.hpp"
#include "tests/support/NumberTextReference.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

// Patterns a worker takes at a time: 2^20, so the full range makes 4096 blocks.
constexpr std::uint64_t BlockSize = 1U << 20;

// The pattern Bits as the program writes it.
std::string productionText(std::uint32_t Bits) {
    // The conversion returns the length it wrote, and the string is built from that many
    // characters of the buffer.
    std::array<char, kalendo::NumberTextCapacity> Buffer{};
    return {Buffer.data(), kalendo::bitsToText(Bits, Buffer)};
}

// The cores this process may run on, which taskset or a container may make
// fewer than the machine has.
unsigned usableCores() {
    cpu_set_t Usable;
    CPU_ZERO(&Usable);
    if (sched_getaffinity(0, sizeof Usable, &Usable) == 0 && CPU_COUNT(&Usable) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&Usable));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
    const std::uint64_t First = ArgumentCount > 2 ? std::strtoull(Arguments[1], nullptr, 0) : 0;
    const std::uint64_t Last =
        ArgumentCount > 2 ? std::strtoull(Arguments[2], nullptr, 0) : 0xFFFFFFFFU;
    const unsigned Workers = usableCores();
    std::atomic<std::uint64_t> NextBlock{First};
    std::atomic<std::uint64_t> Checked{0};
    std::atomic<std::uint64_t> Mismatches{0};
    std::mutex Reporting;
    const auto Start = std::chrono::steady_clock::now();

    std::vector<std::thread> Threads;
    for (unsigned Worker = 0; Worker < Workers; ++Worker) {
        Threads.emplace_back([&] {
            for (;;) {
                const std::uint64_t Begin = NextBlock.fetch_add(BlockSize);
                if (Begin > Last) {
                    return;
                }
                const std::uint64_t End = std::min(Begin + BlockSize - 1, Last);
                std::uint64_t Wrong = 0;
                for (std::uint64_t Bits = Begin; Bits <= End; ++Bits) {
                    const auto Pattern = static_cast<std::uint32_t>(Bits);
                    const std::string Mine = productionText(Pattern);
                    const std::string Theirs = kalendo::testing::referenceNumberText(Pattern);
                    if (Mine != Theirs) {
                        ++Wrong;
                        const std::lock_guard<std::mutex> Lock(Reporting);
                        if (Mismatches + Wrong <= 20) {
                            std::printf("mismatch %08llX: \"%s\" against \"%s\"\n",
                                        static_cast<unsigned long long>(Bits), Mine.c_str(),
                                        Theirs.c_str());
                        }
                    }
                }
                Mismatches += Wrong;
                Checked += End - Begin + 1;
            }
        });
    }
    // How far the run has come, every half minute until the last block is checked.
    const std::uint64_t Total = Last - First + 1;
    const auto secondsSince = [](std::chrono::steady_clock::time_point Then) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - Then).count();
    };
    std::printf("checking %llu patterns on %u threads\n", static_cast<unsigned long long>(Total),
                Workers);
    std::fflush(stdout);
    auto Told = std::chrono::steady_clock::now();
    while (Checked < Total) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (secondsSince(Told) >= 30 && Checked < Total) {
            Told = std::chrono::steady_clock::now();
            const double Done = static_cast<double>(Checked.load());
            const double Rate = Done / secondsSince(Start);
            const std::lock_guard<std::mutex> Lock(Reporting);
            std::printf("%5.1f%% checked, %llu mismatches, %.1f million patterns a second, "
                        "about %.0f minutes left\n",
                        100.0 * Done / static_cast<double>(Total),
                        static_cast<unsigned long long>(Mismatches.load()), Rate / 1e6,
                        (static_cast<double>(Total) - Done) / Rate / 60.0);
            std::fflush(stdout);
        }
    }
    for (std::thread& Thread : Threads) {
        Thread.join();
    }
    const double Seconds = secondsSince(Start);
    std::printf("patterns checked: %llu\nmismatches: %llu\nthreads: %u\nseconds: %.1f\n"
                "rate: %.1f million patterns a second\n",
                static_cast<unsigned long long>(Checked.load()),
                static_cast<unsigned long long>(Mismatches.load()), Workers, Seconds,
                static_cast<double>(Checked.load()) / Seconds / 1e6);
    return Mismatches == 0 ? 0 : 1;
}
