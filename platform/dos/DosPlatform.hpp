#pragma once
// What the MS-DOS start-up code and the interrupt entries of Start.S call in
// the platform layer.

#include <cstdint>

extern "C" {

// Start-up once the processor, the version and the block have been accepted and
// the data cleared: the text space between the data and the stack below Top
// (the byte past the block, 64 KB at most), the block resized to end at Top.
void dosStart(std::uint32_t Top);

// Ends the process with Status, should main ever return.
[[noreturn]] void dosReturn(std::uint32_t Status);

// The divide-error trap, with the place of the instruction that failed.
[[noreturn]] void divideErrorTrap(std::uint32_t Segment, std::uint32_t Offset);

// MS-DOS reports a device or disk that failed; the answer goes back in AL.
std::uint32_t criticalErrorAction(std::uint32_t Ax, std::uint32_t Di, std::uint32_t Attribute);

// The handlers of Start.S, installed as interrupt vectors.
void breakEntry();
void divideErrorEntry();
void criticalErrorEntry();

}  // extern "C"
