// The operating system beneath the run-time services, on MS-DOS itself.

#include "DosPlatform.hpp"

#include "DosServices.hpp"
#include "Platform.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace kalendo::platform {
namespace {

// The program segment prefix, at offset 0 of the program's one segment.
constexpr std::uint16_t TailLengthAt = 0x80;
constexpr std::uint16_t TailAt = 0x81;
constexpr std::uint16_t EndOfMemoryAt = 0x02;
constexpr std::uint16_t EnvironmentAt = 0x2C;
constexpr std::size_t TailArea = 127;  // up to 126 bytes and the CR

constexpr std::uint16_t ProgramParagraphs = 0x1000;  // 64 KB
constexpr std::uint16_t RefusedVersion = 2;          // below this, return writing nothing
constexpr std::uint16_t FirstMinorVersion = 10;      // 2.10 is the first version served
constexpr std::uint16_t ExtendedErrorVersion = 3;    // function 59h from MS-DOS 3.0
constexpr std::uint8_t RefusedExitCode = 255;
constexpr std::string_view RefusalText = "Internal error";

constexpr std::uint8_t DivideErrorVector = 0x00;
constexpr std::uint8_t BreakVector = 0x23;
constexpr std::uint8_t CriticalErrorVector = 0x24;

constexpr std::uint16_t CharacterDevice = 0x80;  // device information bits
constexpr std::uint16_t ConsoleInput = 0x01;
constexpr std::uint16_t ConsoleOutput = 0x02;

// A line up to this long is gathered and handed over with a single call.
constexpr std::size_t GatherCapacity = 512;

// Keys typed before the prompt could be read are thrown away after this countdown.
constexpr std::uint32_t KeyPauseSteps = 200UL * 1000UL;

// The environment holds at most 32 KB.
constexpr std::uint16_t EnvironmentLimit = 0x8000;

std::uint16_t DosVersion = 0;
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

// The critical-error code's run-time error, by the table of device failures.
RunTimeErrorCode criticalRunTimeError(std::uint8_t Code, bool DiskError, std::uint16_t Attribute) {
    constexpr std::uint16_t AttributeBit7 = 0x80;
    const bool DiskOrMarkedDevice = DiskError || (Attribute & AttributeBit7) != 0;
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
        return CriticalError;
    }
    if (Result.Failed) {
        return DeviceFailureError;
    }
    return Result.Count < Bytes.size() ? DiskFullError : Written;
}

void restoreInterrupts() {
    if (InterruptsTaken) {
        dos::setBreakChecking(SavedBreakChecking);
        dos::setInterruptVector(DivideErrorVector, SavedDivideError);
        dos::setInterruptVector(CriticalErrorVector, SavedCriticalError);
        InterruptsTaken = false;
    }
}

}  // namespace

// The tail at offset 81h of the prefix, up to its CR, as one piece.
CommandTail commandTail(int /*ArgumentCount*/, char** /*Arguments*/) {
    const auto Length = std::min<std::size_t>(dos::prefixByte(TailLengthAt), TailArea);
    for (std::size_t Index = 0; Index < Length; ++Index) {
        Tail[Index] =
            static_cast<char>(dos::prefixByte(static_cast<std::uint16_t>(TailAt + Index)));
    }
    Tail[Length] = '\0';
    TailPiece = Tail.data();
    return {{&TailPiece, 1}};
}

// The environment is in a segment of its own: the value found is copied into
// text space, so that it lives in the program's segment.
std::optional<std::string_view> environmentValue(std::string_view Prefix) {
    const std::uint16_t Segment = dos::prefixWord(EnvironmentAt);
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

// One call a line where the line fits the gathering buffer; only a long NO87
// value needs two.
WriteOutcome writePieces(StandardStream Stream, std::string_view First, std::string_view Second) {
    const auto Handle = static_cast<std::uint16_t>(Stream);
    if (First.size() + Second.size() > GatherCapacity) {
        const WriteOutcome Outcome = writeOnce(Handle, First);
        return Outcome != Written ? Outcome : writeOnce(Handle, Second);
    }
    std::array<char, GatherCapacity> Buffer;  // scratch space, filled before it is read
    char* const End = std::copy(First.begin(), First.end(), Buffer.data());
    std::copy(Second.begin(), Second.end(), End);
    return writeOnce(Handle, {Buffer.data(), First.size() + Second.size()});
}

void waitForKey() {
    for (std::uint32_t Step = 0; Step < KeyPauseSteps; ++Step) {
        asm volatile("");  // a step the compiler may not take away
    }
    dos::flushAndReadKey();
    dos::flushKeyboard();
}

void exitProcess(int Status) {
    restoreInterrupts();
    dos::terminate(static_cast<std::uint8_t>(Status));
}

// The real segment and offset.
ErrorLocation codeLocation(const void* CodeAddress) {
    return {dos::codeSegment(),
            static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(CodeAddress))};  // NOLINT
}

}  // namespace kalendo::platform

using namespace kalendo;

// Start-up before the program's own: the version, then the memory.
void dosStart() {
    platform::DosVersion = dos::version();
    const std::uint16_t Major = platform::DosVersion & 0xFFU;
    const std::uint16_t Minor = platform::DosVersion >> 8U;
    if (Major < platform::RefusedVersion) {
        // Through the terminate entry at offset 0 of the prefix: version 1 keeps no status.
        asm volatile("xor %%ax, %%ax\n\tjmp *%%ax" : : : "ax");
        __builtin_unreachable();
    }
    if (Major == platform::RefusedVersion && Minor < platform::FirstMinorVersion) {
        for (int Time = 0; Time < 2; ++Time) {
            dos::writeHandle(1, platform::RefusalText.data(),
                             static_cast<std::uint16_t>(platform::RefusalText.size()));
        }
        dos::terminate(platform::RefusedExitCode);
    }
    // The program keeps its 64 KB and gives the rest back.
    const std::uint16_t Segment = dos::codeSegment();
    const auto Available =
        static_cast<std::uint16_t>(dos::prefixWord(platform::EndOfMemoryAt) - Segment);
    const std::uint16_t Kept = std::min(Available, platform::ProgramParagraphs);
    dos::resizeBlock(Segment, Kept);
    dos::setPrefixWord(platform::EndOfMemoryAt, static_cast<std::uint16_t>(Segment + Kept));
}

void dosReturn(std::uint32_t Status) {
    platform::exitProcess(static_cast<int>(Status));
}

void divideErrorTrap(std::uint32_t Segment, std::uint32_t Offset) {
    reportRunTimeError(DivisionByZeroError,
                       {static_cast<std::uint16_t>(Segment), static_cast<std::uint16_t>(Offset)});
}

// The failure is recorded for the write that caused it, which then fails: MS-DOS
// 3.1 and later fail the call at once; earlier versions are told to ignore the
// error, and the recorded error still stands.
std::uint32_t criticalErrorAction(std::uint32_t Ax, std::uint32_t Di, std::uint32_t Attribute) {
    constexpr std::uint32_t DiskErrorClear = 0x8000;  // AH bit 7 clear: a disk error
    constexpr std::uint32_t FailAllowed = 0x0800;     // AH bit 3
    constexpr std::uint16_t SharingViolation = 0x20;
    constexpr std::uint16_t LockViolation = 0x21;
    constexpr std::uint32_t Ignore = 0;
    constexpr std::uint32_t Fail = 3;
    const auto Code = static_cast<std::uint8_t>(Di & 0xFFU);
    RunTimeErrorCode Error = platform::criticalRunTimeError(Code, (Ax & DiskErrorClear) == 0,
                                                            static_cast<std::uint16_t>(Attribute));
    if ((platform::DosVersion & 0xFFU) >= platform::ExtendedErrorVersion) {
        const std::uint16_t Extended = dos::extendedError();
        if (Extended == SharingViolation || Extended == LockViolation) {
            Error = PermissionDeniedError;
        }
    }
    platform::CriticalErrorWasWriteProtect = Code == 0x00;
    platform::CriticalError = Error;
    return (Ax & FailAllowed) != 0 ? Fail : Ignore;
}
