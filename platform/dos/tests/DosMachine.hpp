#pragma once
// A machine that runs KALENDO.COM as MS-DOS would, on a real-mode processor
// emulator, for the paths a DOS session cannot be steered onto: the DOS
// version, the devices behind the standard handles, the memory the program
// gets, the environment, the keys at the console, Ctrl-C before or inside a
// call, a critical error on a write, a short or refused write, a divide error
// at a chosen division, DOS calls that change the upper halves of the 32-bit
// registers (ESP's too) or return with the direction flag set, the critical
// error entered on a resident program's stack, vectors and an environment as
// an odd parent leaves them, and processors older than the 80386.
//
// The machine serves the INT 21h functions the program calls and INT 20h with
// MS-DOS's register conventions, keeps a real interrupt table, enters the
// handlers the program installs as the processor would, saves MS-DOS's frame
// below the caller's stack pointer at every INT 21h, and watches every run: no
// write outside the program's memory block, no frame outside it either, the interrupt table changed
// only through function 25h (or by the critical-error handler on its way to
// Abort, when DOS may not be called), no call it does not serve, no DOS call
// with interrupts off, and an end through 4Ch or INT 20h.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalendo::testing::dos {

// Device information words (function 44h) of the standard handles.
constexpr std::uint16_t ConsoleDevice = 0x80D3;  // character device, console input and output
constexpr std::uint16_t DiskFile = 0x0002;       // a file on drive C:
constexpr std::uint16_t NulDevice = 0x8084;      // character device, the NUL device

// Allowed-action bits of AH in a critical error, from MS-DOS 3.1 on.
constexpr std::uint8_t FailAllowed = 0x08;
constexpr std::uint8_t RetryAllowed = 0x10;
constexpr std::uint8_t IgnoreAllowed = 0x20;

enum class Processor : std::uint8_t { I8086, I80286, I80386 };

// A write (function 40h) that fails with a critical error.
struct CriticalError {
    std::size_t AtWrite = 0;      // counted from 0 over every call of function 40h
    std::uint8_t Code = 0;        // the low byte of DI
    bool DiskError = false;       // AH bit 7 clear
    std::uint16_t Attribute = 0;  // the device header's attribute word
    std::uint8_t Allowed = FailAllowed | RetryAllowed | IgnoreAllowed;  // from 3.1 on
    std::uint16_t ExtendedError = 0x1D;  // what function 59h then tells: write fault
    int Times = 1;                       // how often the write fails in a row (Retry)
    std::uint8_t Drive = 0;              // AL: 0 is A:, 1 is B:
    // INT 24h entered on a resident program's own SS:SP, which it switched to
    // before it chained to MS-DOS, outside the program's block.
    bool OnAnotherStack = false;
};

// An interrupt vector as the machine starts with it, in place of DOS's own.
struct VectorSetting {
    std::uint8_t Number = 0;
    std::uint16_t Segment = 0;
    std::uint16_t Offset = 0;
};

// A write that takes fewer bytes than asked, or none (carry set, AX the error).
struct WriteFault {
    std::size_t AtWrite = 0;
    std::uint16_t Taken = 0;
    std::optional<std::uint16_t> Refusal;  // 5 access denied, 6 invalid handle
};

// What the loader writes below the stack pointer it hands over, before the
// program's first instruction.
enum class LoaderFrame : std::uint8_t {
    ZeroWord,   // a word 0 only, the return to offset 0 of the prefix
    Registers,  // the word 0, then the program's starting registers as a 28-byte frame below it
};

struct MachineSetup {
    std::string Tail;  // the bytes typed after the name; a CR follows them
    // The tail area as it stands, length byte first, instead of Tail.
    std::optional<std::vector<std::uint8_t>> TailArea;
    std::vector<std::string> Environment;  // NAME=value entries
    bool NoEnvironment = false;            // the prefix's environment segment 0
    std::uint8_t Major = 5;
    std::uint8_t Minor = 0;
    std::uint16_t Devices[3] = {DiskFile, DiskFile, ConsoleDevice};  // handles 0, 1, 2
    std::uint16_t BlockParagraphs = 0x2000;  // the block DOS gives, from the prefix on
    // The prefix's word at 02h in place of the block's end, as a damaged loader leaves it.
    std::optional<std::uint16_t> EndOfMemoryWord;
    LoaderFrame Loader = LoaderFrame::ZeroWord;
    bool BreakChecking = true;                       // the setting before the run
    std::string KeysWaiting;                         // typed before the program asks for a key
    std::string KeysTyped;                           // typed after it has cleared the keyboard
    std::optional<std::size_t> ControlCBeforeCall;   // counted over every INT 21h
    std::optional<std::size_t> ControlCInsideWrite;  // counted over function 40h
    std::optional<CriticalError> Critical;
    std::vector<WriteFault> WriteFaults;
    std::optional<std::size_t> DivideErrorAt;          // counted over every DIV and IDIV run
    bool ChangeUpperHalves = false;                    // every DOS call returns them changed
    bool ChangeStackUpperHalf = false;                 // every DOS call and handler entry: ESP's
    std::optional<std::size_t> DirectionSetAfterCall;  // counted over every INT 21h
    bool DirectionSetAfterEveryCall = false;
    // MS-DOS saves FLAGS, CS and IP, then AX to ES, below the caller's SP at
    // every INT 21h: 24 bytes on the caller's stack.
    bool FrameBelowCaller = true;
    std::vector<VectorSetting> Vectors;
    Processor Cpu = Processor::I80386;
    std::uint64_t InstructionBudget = 20'000'000;
};

enum class Ending : std::uint8_t {
    Terminated,      // function 4Ch
    ThroughPrefix,   // INT 20h at offset 0 of the prefix
    ControlCAbort,   // DOS's own Ctrl-C handler ended it
    CriticalAbort,   // the critical-error handler answered Abort
    DivideOverflow,  // DOS's own divide-error handler ended it
    WaitsForever,    // it waits for a key that nobody types
    OutOfBudget,     // it ran out of instructions: a hang
    Fault,           // the processor could not go on
    Unserved,        // a call the machine does not serve
};

struct MachineResult {
    std::string Output;       // handle 1 and direct console output, in order
    std::string ErrorOutput;  // handle 2
    Ending How = Ending::Fault;
    int ExitStatus = -1;                // AL of function 4Ch; 0 after INT 20h or an abort
    std::vector<std::string> Problems;  // every rule of the machine the run broke
    std::vector<std::uint16_t> Calls;   // AX of each INT 21h, in order
    std::uint64_t Instructions = 0;
    // The lowest SP the program ran with past the image's end (the loader's
    // stack and the block's), and within the image and the prefix (an empty
    // stack at the image's end, the start-up's, among them).
    std::uint16_t LowestStack = 0xFFFF;
    std::uint16_t LowestStackInImage = 0xFFFF;
    std::uint32_t BlockTop = 0;      // the offset past the last byte of the block, 64 KB at most
    std::uint32_t HighestWrite = 0;  // the offset past the program's highest write in its block
    std::uint16_t ProgramSegment = 0;
    std::optional<std::uint16_t> DivideErrorOffset;  // where it was raised
    std::uint64_t PauseInstructions = 0;             // between the prompt and the key read
    bool Only8086Instructions = true;
    std::vector<std::uint8_t> CriticalAnswers;  // AL of each return from the critical-error handler
};

// Runs the image (the bytes of a .COM file) on the machine set up as Setup says.
MachineResult runMachine(const std::string& Image, const MachineSetup& Setup);

}  // namespace kalendo::testing::dos
