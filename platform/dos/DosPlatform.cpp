// The operating system beneath the run-time services, on MS-DOS itself.

#include "DosEntryPoints.hpp"
#include "DosServices.hpp"
#include "HandOver.hpp"
#include "platform/Platform.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace kalendo::platform {
namespace {

// The program segment prefix, at offset 0 of the program's one segment.
constexpr std::uint16_t TailAt = 0x81;
constexpr std::uint16_t EnvironmentAt = 0x2C;
constexpr std::size_t TailArea = 127;  // up to 126 bytes and the CR

constexpr std::uint8_t DivideErrorVector = 0x00;
constexpr std::uint8_t BreakVector = 0x23;
constexpr std::uint8_t CriticalErrorVector = 0x24;

constexpr std::uint16_t CharacterDevice = 0x80;  // device information bits
constexpr std::uint16_t ConsoleInput = 0x01;
constexpr std::uint16_t ConsoleOutput = 0x02;

// The key pause, counted out as the program always has, the BIOS tick being
// too coarse to time it: a fixed busy countdown whose length depends on the
// processor.
constexpr std::uint32_t KeyPauseSteps = 200UL * 1000UL;

// The environment holds at most 32 KB; a parent that gives none leaves its
// segment 0, where the interrupt table stands.
constexpr std::uint16_t EnvironmentLimit = 0x8000;
constexpr std::uint16_t NoEnvironment = 0;

std::array<char, TailArea + 1> Tail{};  // the command tail, ended by a NUL
const char* TailPiece = nullptr;

// The services' report, handed down at start.
FaultReport ServicesReport = nullptr;

// What start-up took over, put back at the end.
dos::FarAddress SavedDivideError{};
dos::FarAddress SavedCriticalError{};
bool SavedBreakChecking = false;
bool InterruptsTaken = false;

// The run-time error of a critical error during the current write, or none (0).
volatile RunTimeErrorCode CriticalError = 0;
volatile bool CriticalErrorWasWriteProtect = false;

dos::FarAddress handler(void (*Entry)()) {
    return {dos::codeSegment(),
            static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(Entry))};  // NOLINT
}

// One call of function 40h, its failure named as a run-time error. Whole texts
// go through 40h rather than each byte through 06h, which reports nothing: a
// failed write (a full disk, a closed device) must be seen (README: Departures).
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

}  // namespace

// The tail at offset 81h of the prefix, up to its first CR or NUL within its
// area, as one piece; the length byte at 80h is not trusted to agree
// (README: Departures).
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
// The vectors 34h to 3Eh and the overflow vector 04h stay MS-DOS's (README:
// Departures): nothing executes INTO, and the arithmetic is compiled in, not
// reached through emulator interrupts.
void takeOverInterrupts(FaultReport Report) {
    ServicesReport = Report;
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

void reportFault(RunTimeErrorCode Code, ErrorLocation Location) {
    if (ServicesReport != nullptr) {
        ServicesReport(Code, Location);
    }
    exitProcess(255);
}

// Recorded by the critical-error handler for the write that met the error.
void recordCriticalError(RunTimeErrorCode Error, bool WriteProtect) {
    CriticalErrorWasWriteProtect = WriteProtect;
    CriticalError = Error;
}

// From inside the critical-error handler, before MS-DOS ends the program, the
// vectors are written into the table directly: only functions 01h to 0Ch, 30h
// and 59h may be called there. Function 33h is answered by MS-DOS before it
// takes a stack of its own, and is safe anywhere.
void restoreInterruptsBeforeAbort() {
    restoreInterrupts(dos::putVectorBack);
}

}  // namespace kalendo::platform
