// Checks the number-to-text conversion on every one of the 2^32 bit patterns
// against the independent reference computation, on every core.
//
//   build/default/tests/verify-number-text [first-pattern last-pattern]

#include "runtime/NumberToText.hpp"
#include "tests/support/NumberTextReference.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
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

}  // namespace

int main(int ArgumentCount, char** Arguments) {
    // The range applies only when both arguments are given. Base 0 lets strtoull take decimal, or
    // hexadecimal after 0x.
    const std::uint64_t First = ArgumentCount > 2 ? std::strtoull(Arguments[1], nullptr, 0) : 0;
    const std::uint64_t Last =
        ArgumentCount > 2 ? std::strtoull(Arguments[2], nullptr, 0) : 0xFFFFFFFFU;
    // hardware_concurrency may return 0 when the number is unknown, and at least one worker must
    // run.
    const unsigned Workers = std::max(1U, std::thread::hardware_concurrency());
    std::atomic<std::uint64_t> NextBlock{First};
    std::atomic<std::uint64_t> Checked{0};
    std::atomic<std::uint64_t> Mismatches{0};
    std::mutex Reporting;
    const auto Start = std::chrono::steady_clock::now();

    std::vector<std::thread> Threads;
    for (unsigned Worker = 0; Worker < Workers; ++Worker) {
        Threads.emplace_back([&] {
            for (;;) {
                // The atomic step hands each block to exactly one worker, without a lock. The
                // counter runs on past Last, and that is how every worker learns that nothing is
                // left.
                const std::uint64_t Begin = NextBlock.fetch_add(BlockSize);
                if (Begin > Last) {
                    return;
                }
                // The last block is cut to the range: with First 0 and Last 9, End is 9 and ten
                // patterns are checked.
                const std::uint64_t End = std::min(Begin + BlockSize - 1, Last);
                std::uint64_t Wrong = 0;
                // Bits has 64 bits so that the loop can end: a 32-bit counter would wrap to 0
                // after FFFFFFFFh and never exceed End.
                for (std::uint64_t Bits = Begin; Bits <= End; ++Bits) {
                    const auto Pattern = static_cast<std::uint32_t>(Bits);
                    const std::string Mine = productionText(Pattern);
                    const std::string Theirs = kalendo::testing::referenceNumberText(Pattern);
                    if (Mine != Theirs) {
                        ++Wrong;
                        const std::lock_guard<std::mutex> Lock(Reporting);
                        // The limit keeps a conversion that is wrong throughout from flooding the
                        // output. Mismatches past it are still counted.
                        if (Mismatches + Wrong <= 20) {
                            std::printf("mismatch %08llX: \"%s\" against \"%s\"\n",
                                        static_cast<unsigned long long>(Bits), Mine.c_str(),
                                        Theirs.c_str());
                        }
                    }
                }
                // Wrong is added once a block, so the workers seldom contend for the shared
                // counters.
                Mismatches += Wrong;
                Checked += End - Begin + 1;
            }
        });
    }
    // The workers use main's locals by reference, and the totals are complete only once all of
    // them have ended.
    for (std::thread& Thread : Threads) {
        Thread.join();
    }
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    std::printf("patterns checked: %llu\nmismatches: %llu\nthreads: %u\nseconds: %.1f\n",
                static_cast<unsigned long long>(Checked.load()),
                static_cast<unsigned long long>(Mismatches.load()), Workers, Seconds);
    return Mismatches == 0 ? 0 : 1;
}
