// The entries of the MS-DOS platform layer that the start-up code (Start.S)
// and the interrupt handlers (DosCall.S) call: start-up once the block is
// accepted, the divide-error trap, the critical-error answer, and the text
// space's failure.

#include "DosEntryPoints.hpp"

#include "DosServices.hpp"
#include "HandOver.hpp"
#include "platform/Platform.hpp"
#include "platform/dos/freestanding/TextSpace.hpp"

#include <cstdint>

extern "C" {
// Set by the linker: the bytes below the top of the block kept for the stack.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern char __stack_reserve[];
}

namespace kalendo::platform {
namespace {

constexpr std::uint16_t EndOfMemoryAt = 0x02;
constexpr std::uint16_t ExtendedErrorVersion = 0x0003;  // function 59h from MS-DOS 3.0
constexpr std::uint16_t ActionBitsVersion = 0x0A03;     // AH says what may be answered from 3.10
// The lowest bytes of the stack reserve are the critical-error handler's stack.
constexpr std::uint32_t CriticalErrorStackSize = 512;

std::uint16_t DosVersion = 0;  // the major version in the low byte, as function 30h gives it

// Major and minor as one number that orders as the versions do.
std::uint16_t versionNumber(std::uint16_t Version) {
    return static_cast<std::uint16_t>(((Version & 0xFFU) << 8U) | (Version >> 8U));
}

bool versionAtLeast(std::uint16_t Wanted) {
    return versionNumber(DosVersion) >= versionNumber(Wanted);
}

// The critical-error code's run-time error, by the table of device failures. A
// device driver sets bit 7 of its attribute word when it answers the
// input/output control calls; such a device counts as a disk here.
RunTimeErrorCode criticalRunTimeError(std::uint8_t Code, bool DiskError, std::uint16_t Attribute) {
    constexpr std::uint16_t ControlCallsSupported = 0x80;
    const bool DiskOrMarkedDevice = DiskError || (Attribute & ControlCallsSupported) != 0;
    switch (Code) {
    case 0x00:  // write-protected
        return PermissionDeniedError;
    case 0x01:  // no such unit
        return DeviceUnavailableError;
    case 0x02:  // not ready
        return DiskOrMarkedDevice ? DiskNotReadyError : DeviceTimeoutError;
    case 0x07:  // media type not recognised
        return DiskOrMarkedDevice ? DiskMediaError : DeviceFailureError;
    case 0x09:  // printer out of paper
        return OutOfPaperError;
    case 0x0A:  // write fault
        return DeviceFaultError;
    default:
        return DeviceFailureError;
    }
}

constexpr std::uint32_t Ignore = 0;
constexpr std::uint32_t Abort = 2;
constexpr std::uint32_t Fail = 3;

// The answer MS-DOS allows (README: Departures): before 3.10 AH carries no such bits and there is
// no Fail, so Ignore; from 3.10 Fail where AH allows it, else Ignore, else
// Abort, with everything the program took put back first, since MS-DOS then
// ends it without returning.
std::uint32_t allowedAnswer(std::uint32_t Ax) {
    constexpr std::uint32_t FailAllowed = 0x0800;    // AH bit 3
    constexpr std::uint32_t IgnoreAllowed = 0x2000;  // AH bit 5
    if (!versionAtLeast(ActionBitsVersion)) {
        return Ignore;
    }
    if ((Ax & FailAllowed) != 0) {
        return Fail;
    }
    if ((Ax & IgnoreAllowed) != 0) {
        return Ignore;
    }
    restoreInterruptsBeforeAbort();
    return Abort;
}

// What the text space calls when it cannot serve, at the place of its caller.
void textSpaceFailed(dos::TextSpaceFailure Failure, const void* Caller) {
    reportFault(Failure == dos::TextSpaceFailure::Exhausted ? NoRoomForTextError : InternalFailure,
                codeLocation(Caller));
}

}  // namespace
}  // namespace kalendo::platform

// The entries are the start-up code's and the handlers', outside the namespaces.
namespace dos = kalendo::dos;
namespace platform = kalendo::platform;

// The block keeps what the program uses, 64 KB at most, and the rest goes back
// to MS-DOS; the text space is what the data and the stack leave of it.
void dosStart(std::uint32_t Top) {
    platform::DosVersion = dos::version();
    const std::uint16_t Segment = dos::codeSegment();
    const auto Kept = static_cast<std::uint16_t>(Top >> 4U);
    // A shrink does not fail; were it refused, the block would only stay larger.
    (void)dos::resizeBlock(Segment, Kept);
    dos::setPrefixWord(platform::EndOfMemoryAt, static_cast<std::uint16_t>(Segment + Kept));
    const auto Reserve = reinterpret_cast<std::uintptr_t>(&__stack_reserve[0]);  // NOLINT
    const std::uint32_t TextSpaceEnd = Top - Reserve;
    CriticalErrorStack = {TextSpaceEnd + platform::CriticalErrorStackSize, Segment};
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the block's top is an address
    dos::provideTextSpace(reinterpret_cast<char*>(static_cast<std::uintptr_t>(TextSpaceEnd)),
                          platform::textSpaceFailed);
}

void dosReturn(std::uint32_t Status) {
    platform::exitProcess(static_cast<int>(Status));
}

// The location is the division's own address, where a raised error names the
// place its call returns to (raiseRunTimeError): the processor hands over the
// instruction that failed, whose length the trap cannot know without decoding
// it, and that instruction is the one a reader of the report looks for.
void divideErrorTrap(std::uint32_t Segment, std::uint32_t Offset) {
    platform::reportFault(kalendo::DivisionByZeroError, {static_cast<std::uint16_t>(Segment),
                                                         static_cast<std::uint16_t>(Offset)});
}

// The failure is recorded for the write that caused it, which then fails: a
// Fail fails the call at once; after an Ignore the recorded error still stands.
std::uint32_t criticalErrorAction(std::uint32_t Ax, std::uint32_t Di, std::uint32_t Attribute) {
    constexpr std::uint32_t NotADisk = 0x8000;  // AH bit 7: another device, or a bad table
    constexpr std::uint16_t SharingViolation = 0x20;
    constexpr std::uint16_t LockViolation = 0x21;
    const auto Code = static_cast<std::uint8_t>(Di & 0xFFU);
    kalendo::RunTimeErrorCode Error = platform::criticalRunTimeError(
        Code, (Ax & NotADisk) == 0, static_cast<std::uint16_t>(Attribute));
    if (platform::versionAtLeast(platform::ExtendedErrorVersion)) {
        const std::uint16_t Extended = dos::extendedError();
        if (Extended == SharingViolation || Extended == LockViolation) {
            Error = kalendo::PermissionDeniedError;
        }
    }
    platform::recordCriticalError(Error, Code == 0x00);
    return platform::allowedAnswer(Ax);
}
