#pragma once
// What the MS-DOS start-up code and the interrupt entries of Start.S call in
// the platform layer.

#include <cstdint>

extern "C" {

// Start-up before main: refuses a version of MS-DOS below 2.10, then keeps the
// program's 64 KB and gives the rest of its memory back.
void dosStart();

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
