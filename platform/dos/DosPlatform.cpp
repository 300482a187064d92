// The operating system beneath the run-time services, on MS-DOS itself.

#include "DosPlatform.hpp"

#include "DosServices.hpp"
#include "Platform.hpp"
#include "TextSpace.hpp"

#include <array>
#include <cstddef>
#include <string_view>

extern "C" {
// Set by the linker: the bytes below the top of the block kept for the stack.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern char __stack_reserve[];
}

namespace kalendo::platform {
namespace {

// The program segment prefix, at offset 0 of the program's one segment.
constexpr std::uint16_t TailAt = 0x81;
constexpr std::uint16_t EndOfMemoryAt = 0x02;
constexpr std::uint16_t EnvironmentAt = 0x2C;
constexpr std::size_t TailArea = 127;  // up to 126 bytes and the CR

constexpr std::uint16_t ExtendedErrorVersion = 0x0003;  // function 59h from MS-DOS 3.0
constexpr std::uint16_t ActionBitsVersion = 0x0A03;     // AH says what may be answered from 3.10

constexpr std::uint8_t DivideErrorVector = 0x00;
constexpr std::uint8_t BreakVector = 0x23;
constexpr std::uint8_t CriticalErrorVector = 0x24;

constexpr std::uint16_t CharacterDevice = 0x80;  // device information bits
constexpr std::uint16_t ConsoleInput = 0x01;
constexpr std::uint16_t ConsoleOutput = 0x02;

// The key pause, counted out, with no clock to wait on: a fixed busy countdown
// whose length depends on the processor.
constexpr std::uint32_t KeyPauseSteps = 200UL * 1000UL;

// The environment holds at most 32 KB; a parent that gives none leaves its
// segment 0, where the interrupt table stands.
constexpr std::uint16_t EnvironmentLimit = 0x8000;
constexpr std::uint16_t NoEnvironment = 0;

// The lowest bytes of the stack reserve are the critical-error handler's stack.
constexpr std::uint32_t CriticalErrorStackSize = 512;

std::uint16_t DosVersion = 0;  // the major version in the low byte, as function 30h gives it
std::array<char, TailArea + 1> Tail{};  // the command tail, ended by a NUL
const char* TailPiece = nullptr;

// What start-up took over, put back at the end.
dos::FarAddress SavedDivideError{};
dos::FarAddress SavedCriticalError{};
bool SavedBreakChecking = false;
bool InterruptsTaken = false;

// The run-time error of a critical error during the last write, or none (0).
volatile RunTimeErrorCode CriticalError = 0;
volatile bool CriticalErrorWasWriteProtect = false;

dos::FarAddress handler(void (*Entry)()) {
    return {dos::codeSegment(),
            static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(Entry))};  // NOLINT
}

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

// One call of function 40h, its failure named as a run-time error.
WriteOutcome writeOnce(std::uint16_t Handle, std::string_view Bytes) {
    CriticalError = 0;
    const dos::WriteResult Result =
        dos::writeHandle(Handle, Bytes.data(), static_cast<std::uint16_t>(Bytes.size()));
    if (CriticalError != 0) {
        if (CriticalErrorWasWriteProtect) {
            dos::resetDisks();
        }
        return WriteOutcome::refused(CriticalError);
    }
    if (Result.Failed) {
        return WriteOutcome::refused(DeviceFailureError);
    }
    return Result.Count < Bytes.size() ? WriteOutcome::refused(DiskFullError) : Written;
}

// Puts back the break setting and the vectors start-up took, each vector
// through SetVector.
void restoreInterrupts(void (*SetVector)(std::uint8_t, dos::FarAddress)) {
    if (InterruptsTaken) {
        dos::setBreakChecking(SavedBreakChecking);
        SetVector(DivideErrorVector, SavedDivideError);
        SetVector(CriticalErrorVector, SavedCriticalError);
        InterruptsTaken = false;
    }
}

// From inside the critical-error handler, before MS-DOS ends the program, the
// vectors are written into the table directly: only functions 01h to 0Ch, 30h
// and 59h may be called there. Function 33h is answered by MS-DOS before it
// takes a stack of its own, and is safe anywhere.
void restoreInterruptsBeforeAbort() {
    restoreInterrupts(dos::putVectorBack);
}

}  // namespace

// The tail at offset 81h of the prefix, up to its first CR or NUL within its
// area, as one piece; the length byte at 80h is not trusted to agree.
CommandTail commandTail(int /*ArgumentCount*/, char** /*Arguments*/) {
    std::size_t Length = 0;
    for (; Length < TailArea; ++Length) {
        const auto Byte =
            static_cast<char>(dos::prefixByte(static_cast<std::uint16_t>(TailAt + Length)));
        if (Byte == '\r' || Byte == '\0') {
            break;
        }
        Tail[Length] = Byte;
    }
    Tail[Length] = '\0';
    TailPiece = Tail.data();
    return {{&TailPiece, 1}};
}

// The environment is in a segment of its own: the value found is copied into
// text space, so that it lives in the program's segment.
std::optional<std::string_view> environmentValue(std::string_view Prefix) {
    const std::uint16_t Segment = dos::prefixWord(EnvironmentAt);
    if (Segment == NoEnvironment) {
        return std::nullopt;
    }
    std::uint16_t Entry = 0;
    while (Entry < EnvironmentLimit && dos::farByte(Segment, Entry) != 0) {
        std::size_t Matched = 0;
        while (Matched < Prefix.size() &&
               dos::farByte(Segment, static_cast<std::uint16_t>(Entry + Matched)) ==
                   static_cast<std::uint8_t>(Prefix[Matched])) {
            ++Matched;
        }
        auto End = static_cast<std::uint16_t>(Entry + Matched);
        while (End < EnvironmentLimit && dos::farByte(Segment, End) != 0) {
            ++End;
        }
        if (Matched == Prefix.size()) {
            const auto Start = static_cast<std::uint16_t>(Entry + Matched);
            char* const Value = new char[End - Start];
            for (std::uint16_t At = Start; At < End; ++At) {
                Value[At - Start] = static_cast<char>(dos::farByte(Segment, At));
            }
            return std::string_view(Value, End - Start);
        }
        Entry = static_cast<std::uint16_t>(End + 1);
    }
    return std::nullopt;
}

// Ctrl-C and Ctrl-Break do nothing from here on; a divide error and a failed
// device become run-time errors.
void takeOverInterrupts() {
    dos::setInterruptVector(BreakVector, handler(breakEntry));
    SavedBreakChecking = dos::breakChecking();
    dos::setBreakChecking(false);
    SavedDivideError = dos::interruptVector(DivideErrorVector);
    SavedCriticalError = dos::interruptVector(CriticalErrorVector);
    InterruptsTaken = true;
    dos::setInterruptVector(DivideErrorVector, handler(divideErrorEntry));
    dos::setInterruptVector(CriticalErrorVector, handler(criticalErrorEntry));
}

bool isConsole(StandardStream Stream) {
    const std::uint16_t Information = dos::deviceInformation(static_cast<std::uint16_t>(Stream));
    return (Information & CharacterDevice) != 0 &&
           (Information & (ConsoleInput | ConsoleOutput)) != 0;
}

// A text of this program never reaches 64 KB: its segment holds them all.
WriteOutcome writeBytes(StandardStream Stream, std::string_view Bytes) {
    return writeOnce(static_cast<std::uint16_t>(Stream), Bytes);
}

void waitForKey() {
    for (std::uint32_t Step = 0; Step < KeyPauseSteps; ++Step) {
        asm volatile("");  // a step the compiler may not take away
    }
    (void)dos::flushAndReadKey();
    dos::flushKeyboard();
}

void exitProcess(int Status) {
    restoreInterrupts(dos::setInterruptVector);
    dos::terminate(static_cast<std::uint8_t>(Status));
}

// The real segment and offset.
ErrorLocation codeLocation(const void* CodeAddress) {
    return {dos::codeSegment(),
            static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(CodeAddress))};  // NOLINT
}

}  // namespace kalendo::platform

using namespace kalendo;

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
    dos::provideTextSpace(
        reinterpret_cast<char*>(static_cast<std::uintptr_t>(TextSpaceEnd)));  // NOLINT
}

void dosReturn(std::uint32_t Status) {
    platform::exitProcess(static_cast<int>(Status));
}

void divideErrorTrap(std::uint32_t Segment, std::uint32_t Offset) {
    platform::reportSystemFault(DivisionByZeroError, {static_cast<std::uint16_t>(Segment),
                                                      static_cast<std::uint16_t>(Offset)});
}

// What the text space calls when it cannot serve, at the place of its caller.
void kalendo::dos::textSpaceFailed(bool Exhausted, const void* Caller) {
    platform::reportSystemFault(Exhausted ? NoRoomForTextError : InternalFailure,
                                platform::codeLocation(Caller));
}

namespace {

constexpr std::uint32_t Ignore = 0;
constexpr std::uint32_t Abort = 2;
constexpr std::uint32_t Fail = 3;

// The answer MS-DOS allows: before 3.10 AH carries no such bits and there is
// no Fail, so Ignore; from 3.10 Fail where AH allows it, else Ignore, else
// Abort, with everything the program took put back first, since MS-DOS then
// ends it without returning.
std::uint32_t allowedAnswer(std::uint32_t Ax) {
    constexpr std::uint32_t FailAllowed = 0x0800;    // AH bit 3
    constexpr std::uint32_t IgnoreAllowed = 0x2000;  // AH bit 5
    if (!platform::versionAtLeast(platform::ActionBitsVersion)) {
        return Ignore;
    }
    if ((Ax & FailAllowed) != 0) {
        return Fail;
    }
    if ((Ax & IgnoreAllowed) != 0) {
        return Ignore;
    }
    platform::restoreInterruptsBeforeAbort();
    return Abort;
}

}  // namespace

// The failure is recorded for the write that caused it, which then fails: a
// Fail fails the call at once; after an Ignore the recorded error still stands.
std::uint32_t criticalErrorAction(std::uint32_t Ax, std::uint32_t Di, std::uint32_t Attribute) {
    constexpr std::uint32_t NotADisk = 0x8000;  // AH bit 7: another device, or a bad table
    constexpr std::uint16_t SharingViolation = 0x20;
    constexpr std::uint16_t LockViolation = 0x21;
    const auto Code = static_cast<std::uint8_t>(Di & 0xFFU);
    RunTimeErrorCode Error = platform::criticalRunTimeError(Code, (Ax & NotADisk) == 0,
                                                            static_cast<std::uint16_t>(Attribute));
    if (platform::versionAtLeast(platform::ExtendedErrorVersion)) {
        const std::uint16_t Extended = dos::extendedError();
        if (Extended == SharingViolation || Extended == LockViolation) {
            Error = PermissionDeniedError;
        }
    }
    platform::CriticalErrorWasWriteProtect = Code == 0x00;
    platform::CriticalError = Error;
    return allowedAnswer(Ax);
}
