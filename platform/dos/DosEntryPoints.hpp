#pragma once
// What the MS-DOS start-up code (Start.S) and the interrupt entries
// (DosCall.S) call in the platform layer, and what they share with it.

#include "AssemblyLinkage.hpp"

#include <cstddef>
#include <cstdint>

extern "C" {

// A stack as LSS loads it: the offset, then the segment.
struct FarStack {
    std::uint32_t Offset;
    std::uint16_t Segment;
};

// The stack the critical-error handler switches to, whatever stack MS-DOS
// enters it on; set at start-up. Defined in DosCall.S, so initialised by nothing.
extern FarStack CriticalErrorStack;  // NOLINT(bugprone-dynamic-static-initializers)

// Start-up once the processor, the version and the block have been accepted and
// the data cleared: the text space between the data and the stack below Top
// (the byte past the block, 64 KB at most), the block resized to end at Top.
KALENDO_ASSEMBLY_LINKAGE void dosStart(std::uint32_t Top);

// A block too small for the program: Segment:Offset made the location of the
// report that start-up then writes (NoRoomReport, StartupRefusals.cpp).
KALENDO_ASSEMBLY_LINKAGE void dosPlaceNoRoomLocation(std::uint32_t Segment, std::uint32_t Offset);

// Ends the process with Status, should main ever return.
[[noreturn]] KALENDO_ASSEMBLY_LINKAGE void dosReturn(std::uint32_t Status);

// The divide-error trap, with the place of the instruction that failed.
[[noreturn]] KALENDO_ASSEMBLY_LINKAGE void divideErrorTrap(std::uint32_t Segment,
                                                           std::uint32_t Offset);

// MS-DOS reports a device or disk that failed; the answer goes back in AL.
KALENDO_ASSEMBLY_LINKAGE std::uint32_t criticalErrorAction(std::uint32_t Ax, std::uint32_t Di,
                                                           std::uint32_t Attribute);

// The handlers of DosCall.S, installed as interrupt vectors, never called.
void breakEntry();
void divideErrorEntry();
void criticalErrorEntry();

}  // extern "C"

static_assert(offsetof(FarStack, Offset) == 0 && offsetof(FarStack, Segment) == 4,
              "laid out as LSS loads it");
