/*
 * Runs a .COM image on Unicorn's 16-bit x86 and plays the DOS around it. Memory is laid out first;
 * then the emulator has control and calls back on interrupts, writes and instructions. INT 21h is
 * served in C++ on the registers and memory themselves. When the program's break or critical-error
 * handler must run, its return address is a stub in the system segment, and Pending keeps the
 * interrupted call until the stub's INT FEh brings control back. Findings gather in Result, and
 * the first call of end settles how the run ended.
 */
#include "DosMachine.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unicorn/unicorn.h>

namespace kalendo::testing::dos {
namespace {

// Where things stand in the machine's first megabyte, by segment.
constexpr std::uint16_t DeviceHeaderSegment = 0x0070;  // the failing device's header
// Linear 800h: the longest environment ends at 8800h, below the resident stack's segment at 9000h.
constexpr std::uint16_t EnvironmentSegment = 0x0080;   // 32 KB at most
constexpr std::uint16_t ResidentSegment = 0x0900;      // a resident program's own stack
constexpr std::uint16_t ResidentStackTop = 0x0100;
constexpr std::uint16_t ProgramSegment = 0x1000;  // the prefix
// A vector that points into this segment counts as DOS's own, so vectors that are to count as a
// resident program's need another segment.
constexpr std::uint16_t SystemSegment = 0xF000;   // DOS's own handlers and return stubs
// All of it is mapped and nothing above: FFFF:0010 is 100000h, the first byte outside, where an
// access stops the processor.
constexpr std::uint32_t MemorySize = 0x100000;

// In the system segment: where DOS's own handler of vector N stands, and the
// code a handler of the program returns to (INT FEh), which tells the machine.
constexpr std::uint16_t SystemHandlers = 0x0400;  // + 4 N
constexpr std::uint16_t HandlerReturn = 0x0010;
constexpr std::uint8_t ReturnInterrupt = 0xFE;

constexpr std::uint8_t DivideErrorVector = 0x00;
constexpr std::uint8_t TerminateVector = 0x22;
constexpr std::uint8_t BreakVector = 0x23;
constexpr std::uint8_t CriticalErrorVector = 0x24;

constexpr std::uint32_t CarryFlag = 0x0001;
constexpr std::uint32_t TrapFlag = 0x0100;
constexpr std::uint32_t InterruptFlag = 0x0200;
constexpr std::uint32_t DirectionFlag = 0x0400;

// The error the program finds in AX when the answer to a critical error comes down to Fail.
constexpr std::uint16_t FailedOnCriticalError = 0x53;
// After these, one line "and more" is added, so Problems holds at most 13 entries.
constexpr std::size_t ProblemsKept = 12;

// 1000:0100 gives 10100h. The segment is widened before the shift, and a sum past one megabyte
// does not wrap to 0.
std::uint32_t linear(std::uint16_t Segment, std::uint16_t Offset) {
    return (std::uint32_t{Segment} << 4U) + Offset;
}

// A handler of the program that the machine entered and waits to return.
struct HandlerCall {
    std::uint8_t Vector;
    std::uint16_t StackAfterReturn;  // SP once an IRET has popped the frame
    // The registers of the interrupted DOS call, put back when it restarts.
    std::array<std::uint16_t, 9> CallRegisters;  // AX BX CX DX SI DI BP DS ES
    std::uint16_t CallIp;                        // of the INT 21h instruction
    std::uint16_t CallCs;
    std::uint16_t CallSs;  // the stack of the call, when the handler is entered on another
    std::uint16_t CallSp;
};

// One run of one program. Counters, vectors and Result carry over from one DOS call to the next,
// so a Machine serves for a single run.
class Machine {
public:
    Machine(const std::string& Image, const MachineSetup& Setup) : Setup(Setup) {
        if (uc_open(UC_ARCH_X86, UC_MODE_16, &Engine) != UC_ERR_OK) {
            throw std::runtime_error("the processor emulator does not start");
        }
        uc_mem_map(Engine, 0, MemorySize, UC_PROT_ALL);
        layOut(Image);
        uc_hook Hook{};
        // A begin of 1 past an end of 0 makes Unicorn call the hook for every address. The last
        // but two argument, this, comes back as User, through which the static functions reach the
        // object.
        uc_hook_add(Engine, &Hook, UC_HOOK_INTR, reinterpret_cast<void*>(&Machine::onInterrupt),
                    this, 1, 0);
        uc_hook_add(Engine, &Hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&Machine::onWrite),
                    this, 1, 0);
        uc_hook_add(Engine, &Hook, UC_HOOK_CODE, reinterpret_cast<void*>(&Machine::onCode), this, 1,
                    0);
    }
    // The hooks hold this object's address, so it can be neither copied nor moved.
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    ~Machine() { uc_close(Engine); }

    MachineResult run() {
        // The stop address lies outside the memory and there is no time limit, so a run ends by a
        // call of end, by an error of the processor or by the instruction budget.
        const uc_err Error = uc_emu_start(Engine, linear(ProgramSegment, 0x100), 0xFFFFFFFF, 0,
                                          Setup.InstructionBudget);
        // When a hook has called end, that ending stands, whatever uc_emu_start returned.
        if (!Ended) {
            Result.How = Error == UC_ERR_OK ? Ending::OutOfBudget : Ending::Fault;
            if (Error != UC_ERR_OK) {
                problem(std::string("the processor stopped: ") + uc_strerror(Error) + " at " +
                        here());
            }
        }
        return Result;
    }

private:
    // --- registers and memory -------------------------------------------------

    std::uint32_t reg(int Register) const {
        // Unicorn fills in just the register's width, so for a 16-bit register the upper half must
        // be zero beforehand.
        std::uint32_t Value = 0;
        uc_reg_read(Engine, Register, &Value);
        return Value;
    }
    std::uint16_t reg16(int Register) const { return static_cast<std::uint16_t>(reg(Register)); }
    // Unicorn takes as many low bytes as the register has: setting AX leaves the upper half of EAX
    // as it was, setting EAX replaces all of it.
    void setReg(int Register, std::uint32_t Value) { uc_reg_write(Engine, Register, &Value); }

    std::uint8_t byteAt(std::uint32_t Address) const {
        std::uint8_t Byte = 0;
        uc_mem_read(Engine, Address, &Byte, 1);
        return Byte;
    }
    std::uint16_t wordAt(std::uint32_t Address) const {
        return static_cast<std::uint16_t>(byteAt(Address) | (byteAt(Address + 1) << 8U));
    }
    // Writes made this way do not pass the write hook, so watchWrite does not report the machine's
    // own frames and vectors.
    void putBytes(std::uint32_t Address, const void* Bytes, std::size_t Count) {
        uc_mem_write(Engine, Address, Bytes, Count);
    }
    void putWord(std::uint32_t Address, std::uint16_t Word) {
        const std::array<std::uint8_t, 2> Bytes{static_cast<std::uint8_t>(Word),
                                                static_cast<std::uint8_t>(Word >> 8U)};
        putBytes(Address, Bytes.data(), 2);
    }
    // Segment first, offset second, the reverse of memory: for 24h the offset is at 90h and the
    // segment at 92h.
    std::pair<std::uint16_t, std::uint16_t> vector(std::uint8_t Number) const {
        return {wordAt(Number * 4U + 2), wordAt(Number * 4U)};
    }
    void setVector(std::uint8_t Number, std::uint16_t Segment, std::uint16_t Offset) {
        putWord(Number * 4U, Offset);
        putWord(Number * 4U + 2, Segment);
    }
    bool isSystemHandler(std::uint8_t Number) const {
        return vector(Number).first == SystemSegment;
    }

    void push(std::uint16_t Word) {
        // The result is cut to 16 bits, so SP 0 goes on to FFFEh as in the processor. The word
        // goes to the current SS, hence a change of stack must come before the pushes.
        const auto Stack = static_cast<std::uint16_t>(reg16(UC_X86_REG_SP) - 2);
        setReg(UC_X86_REG_SP, Stack);
        putWord(linear(reg16(UC_X86_REG_SS), Stack), Word);
    }
    std::uint16_t pop() {
        const std::uint16_t Stack = reg16(UC_X86_REG_SP);
        setReg(UC_X86_REG_SP, static_cast<std::uint16_t>(Stack + 2));
        return wordAt(linear(reg16(UC_X86_REG_SS), Stack));
    }
    void jumpTo(std::uint16_t Segment, std::uint16_t Offset) {
        setReg(UC_X86_REG_CS, Segment);
        setReg(UC_X86_REG_IP, Offset);
    }

    std::string here() const {
        char Text[16];
        std::snprintf(Text, sizeof Text, "%04X:%04X", reg16(UC_X86_REG_CS), reg16(UC_X86_REG_IP));
        return Text;
    }
    void problem(const std::string& What) {
        if (Result.Problems.size() < ProblemsKept) {
            Result.Problems.push_back(What);
        } else if (Result.Problems.size() == ProblemsKept) {
            Result.Problems.emplace_back("and more");
        }
    }

    void end(Ending How, int Status) {
        // The first ending counts. uc_emu_stop takes effect once the hook has returned, so code
        // after a call of end still runs; callers return at once or look at Ended.
        if (Ended) {
            return;
        }
        Ended = true;
        Result.How = How;
        Result.ExitStatus = Status;
        // In these four endings the program was cut off in the middle, so what it left in the
        // vectors says nothing.
        if (How != Ending::Fault && How != Ending::OutOfBudget && How != Ending::Unserved &&
            How != Ending::WaitsForever) {
            checkWhatIsLeft();
        }
        uc_emu_stop(Engine);
    }

    // MS-DOS puts back 22h to 24h from the prefix; everything else the program
    // took must be as it found it.
    void checkWhatIsLeft() {
        const std::uint32_t Prefix = linear(ProgramSegment, 0);
        for (std::uint8_t Number = TerminateVector; Number <= CriticalErrorVector; ++Number) {
            // The copies stand at 0Ah, 0Eh and 12h of the prefix. A copy the program has changed
            // therefore shows up below as a vector left wrong.
            const std::uint32_t Saved = Prefix + 0x0A + (Number - TerminateVector) * 4U;
            setVector(Number, wordAt(Saved + 2), wordAt(Saved));
        }
        // The counter is wider than a vector's number: a std::uint8_t would go from 255 back to 0
        // and the loop would not end.
        for (unsigned Number = 0; Number < 256; ++Number) {
            const auto Now = vector(static_cast<std::uint8_t>(Number));
            if (Now != InitialVectors[Number]) {
                char Text[64];
                std::snprintf(Text, sizeof Text, "vector %02Xh left at %04X:%04X", Number,
                              Now.first, Now.second);
                problem(Text);
            }
        }
        if (BreakChecking != Setup.BreakChecking) {
            problem("the break setting was not put back");
        }
    }

    // --- the program as DOS loads it ----------------------------------------

    void layOut(const std::string& Image) {
        for (unsigned Number = 0; Number < 256; ++Number) {
            setVector(static_cast<std::uint8_t>(Number), SystemSegment,
                      static_cast<std::uint16_t>(SystemHandlers + 4 * Number));
        }
        for (const VectorSetting& Setting : Setup.Vectors) {
            setVector(Setting.Number, Setting.Segment, Setting.Offset);
        }
        // Taken after Setup's vectors are in, so that those of a resident program belong to the
        // state the program has to leave behind.
        for (unsigned Number = 0; Number < 256; ++Number) {
            InitialVectors[Number] = vector(static_cast<std::uint8_t>(Number));
        }
        const std::array<std::uint8_t, 2> Return{0xCD, ReturnInterrupt};
        putBytes(linear(SystemSegment, HandlerReturn), Return.data(), Return.size());
        BreakChecking = Setup.BreakChecking;
        BlockEnd = static_cast<std::uint16_t>(ProgramSegment + Setup.BlockParagraphs);

        const std::uint32_t Prefix = linear(ProgramSegment, 0);
        // INT 20h at offset 0: a RET that pops the zero word from the top of the stack lands here
        // and ends the program.
        const std::array<std::uint8_t, 2> Terminate{0xCD, 0x20};
        putBytes(Prefix, Terminate.data(), Terminate.size());
        putWord(Prefix + 0x02, Setup.EndOfMemoryWord.value_or(BlockEnd));
        for (std::uint8_t Number = TerminateVector; Number <= CriticalErrorVector; ++Number) {
            const std::uint32_t Saved = Prefix + 0x0A + (Number - TerminateVector) * 4U;
            putWord(Saved, vector(Number).second);
            putWord(Saved + 2, vector(Number).first);
        }
        // Zero tells the program it has no environment; the block itself is laid out in either
        // case.
        putWord(Prefix + 0x2C, Setup.NoEnvironment ? 0 : EnvironmentSegment);
        layOutTail(Prefix);
        layOutEnvironment();
        putBytes(Prefix + 0x100, Image.data(), Image.size());
        // Held at FFFFh so that it does not wrap in 16 bits; watchInstruction compares SP with it.
        ImageEnd = static_cast<std::uint16_t>(std::min<std::size_t>(0x100 + Image.size(), 0xFFFF));
        // The attribute word of the device header, which the critical-error handler reaches
        // through BP:SI.
        putWord(linear(DeviceHeaderSegment, 4), Setup.Critical ? Setup.Critical->Attribute : 0);

        const std::uint32_t BlockBytes = std::uint32_t{Setup.BlockParagraphs} * 16;
        // SP stays within one segment however large the block is: 800h paragraphs give SP 7FFEh,
        // 2000h paragraphs give FFFEh.
        Result.BlockTop = std::min<std::uint32_t>(BlockBytes, 0x10000);
        Result.ProgramSegment = ProgramSegment;
        const auto Stack = static_cast<std::uint16_t>(Result.BlockTop - 2);  // and a zero word
        putWord(Prefix + Stack, 0);
        if (Setup.Loader == LoaderFrame::Registers) {
            layOutLoaderFrame(Prefix + Stack);
        }
        for (const int Segment : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) {
            setReg(Segment, ProgramSegment);
        }
        setReg(UC_X86_REG_ESP, Stack);
        setReg(UC_X86_REG_IP, 0x100);
        setReg(UC_X86_REG_EFLAGS, 0x0202);
        // These come last, because writing the full ESP, as above, would clear its upper half
        // again.
        changeUpperHalves();
        changeStackUpperHalf();
    }

    // The starting registers as a loader that builds them on the program's
    // stack leaves them below Top: AX to DS as seen on a real kernel (BP 091Eh),
    // then ES, IP, CS, FLAGS and two words more, 28 bytes in all.
    void layOutLoaderFrame(std::uint32_t Top) {
        const std::array<std::uint16_t, 14> Frame{
            0x0241,         0x0000,         0x000D, 0x2F30,         0x5F9A, 0x5FAE, 0x091E,
            ProgramSegment, ProgramSegment, 0x0100, ProgramSegment, 0x0202, 0xFFFF, 0xFFFF};
        // With SP at FFFEh the first word lies at FFE2h and the last at FFFCh. The image is in
        // place already, so in a block with no room between image and stack its last bytes are
        // overwritten.
        for (std::size_t At = 0; At < Frame.size(); ++At) {
            putWord(Top - 2 * Frame.size() + 2 * At, Frame[At]);
        }
    }

    void layOutTail(std::uint32_t Prefix) {
        std::vector<std::uint8_t> Area(128, 0);
        // Raw bytes for the whole area, with no count or carriage return added; a shorter one is
        // filled up with zeros, a longer one cut at 128.
        if (Setup.TailArea) {
            std::copy_n(Setup.TailArea->begin(), std::min<std::size_t>(128, Setup.TailArea->size()),
                        Area.begin());
        } else {
            // 126 bytes of text leave room for the count before and the carriage return after. A
            // tail of " x" becomes 02 20 78 0D.
            const std::size_t Length = std::min<std::size_t>(Setup.Tail.size(), 126);
            Area[0] = static_cast<std::uint8_t>(Length);
            std::copy_n(Setup.Tail.begin(), Length, Area.begin() + 1);
            Area[1 + Length] = '\r';
        }
        putBytes(Prefix + 0x80, Area.data(), Area.size());
    }

    void layOutEnvironment() {
        std::string Block;
        for (const std::string& Entry : Setup.Environment) {
            Block += Entry + '\0';
        }
        // A second zero ends the list, and the word 1 and the program's path follow: "A=1" gives
        // 41 3D 31 00 00 01 00 and then the path. The length passed to std::string below keeps the
        // zero byte, at which a plain literal would end.
        Block += '\0';
        Block += std::string("\x01\x00", 2) + "C:\\KALENDO.COM" + '\0';
        if (Block.size() > 0x8000) {
            throw std::runtime_error("an environment holds at most 32 KB");
        }
        putBytes(linear(EnvironmentSegment, 0), Block.data(), Block.size());
    }

    // --- what the machine watches --------------------------------------------

    static void onWrite(uc_engine* /*Engine*/, uc_mem_type /*Type*/, std::uint64_t Address,
                        int Size, std::int64_t /*Value*/, void* User) {
        static_cast<Machine*>(User)->watchWrite(static_cast<std::uint32_t>(Address),
                                                static_cast<std::uint32_t>(Size));
    }

    void watchWrite(std::uint32_t Address, std::uint32_t Size) {
        const std::uint32_t Low = linear(ProgramSegment, 0);
        const std::uint32_t High = std::uint32_t{BlockEnd} << 4U;
        // HighestWrite is the offset past the last byte written: a word at offset 200h gives 202h.
        // BlockEnd moves with function 4Ah, so memory given back counts as outside from then on.
        if (Address >= Low && Address + Size <= High) {
            Result.HighestWrite = std::max(Result.HighestWrite, Address + Size - Low);
            return;
        }
        // Below 400h lie the interrupt vectors, which outside this handler are to be changed
        // through function 25h. An offending write still takes place; it is only reported.
        if (Address + Size <= 0x400 && InCriticalHandler) {
            return;  // putting vectors back on the way to Abort
        }
        char Text[80];
        std::snprintf(Text, sizeof Text, "a write at %05X, outside the block, from %s", Address,
                      here().c_str());
        problem(Text);
    }

    static void onCode(uc_engine* /*Engine*/, std::uint64_t /*Address*/, std::uint32_t /*Size*/,
                       void* User) {
        static_cast<Machine*>(User)->watchInstruction();
    }

    // The emulator runs the instruction at CS:IP after this; it cannot be
    // skipped here, but registers set here are the ones it sees.
    void watchInstruction() {
        ++Result.Instructions;
        const std::uint16_t Segment = reg16(UC_X86_REG_CS);
        const std::uint16_t Offset = reg16(UC_X86_REG_IP);
        // This must come before the instruction runs, as that may be the POP that reads the word.
        if (PushedFlagsAt) {
            showEarlyProcessorFlags(*PushedFlagsAt);
            PushedFlagsAt.reset();
        }
        // The return stub is the machine's own code: it is counted but not judged.
        if (Segment == SystemSegment) {
            return;
        }
        if (reg16(UC_X86_REG_SS) == ProgramSegment) {
            const std::uint16_t Stack = reg16(UC_X86_REG_SP);
            // A stack that has grown down into the image is recorded apart. SP equal to ImageEnd
            // already counts as in the image.
            std::uint16_t& Lowest =
                Stack > ImageEnd ? Result.LowestStack : Result.LowestStackInImage;
            Lowest = std::min(Lowest, Stack);
        }
        std::array<std::uint8_t, 8> Code{};
        uc_mem_read(Engine, linear(Segment, Offset), Code.data(), Code.size());
        if (Setup.Cpu != Processor::I80386) {
            checkEarlyProcessor(Code, Offset);
        }
        if (const auto Width = divisionWidth(Code)) {
            // Divisions are numbered from 0 in the order they run.
            if (DivisionsSeen++ == Setup.DivideErrorAt) {
                makeDivisionFail(*Width);
            }
        }
    }

    // What an 8086 cannot run: the operand and address size prefixes, FS and
    // GS, the two-byte opcodes, and what the 80186 added.
    static bool is8086Instruction(const std::array<std::uint8_t, 8>& Code) {
        // Prefixes are passed over and the first other byte decides: F3 A4 is accepted, 66 B8 is
        // not, as 66h lies in the refused range.
        for (const std::uint8_t Byte : Code) {
            switch (Byte) {
            case 0x26:
            case 0x2E:
            case 0x36:
            case 0x3E:
            case 0xF0:
            case 0xF2:
            case 0xF3:
                continue;  // prefixes an 8086 has
            default:
                break;
            }
            return !(Byte == 0x0F || (Byte >= 0x60 && Byte <= 0x6F) || Byte == 0xC0 ||
                     Byte == 0xC1 || Byte == 0xC8 || Byte == 0xC9);
        }
        // Eight prefixes in a row leave no opcode to judge.
        return false;
    }

    // On an 8086 bits 12 to 15 of the FLAGS that PUSHF stores are always set, on
    // an 80286 in real mode always clear; the program tells them apart so. The
    // word PUSHF stored is changed before the next instruction runs.
    void checkEarlyProcessor(const std::array<std::uint8_t, 8>& Code, std::uint16_t Offset) {
        // Reported once per run. The test applies to each setting but I80386, so a program run as
        // on an 80286 is held to the 8086's instructions too.
        if (!is8086Instruction(Code) && Result.Only8086Instructions) {
            Result.Only8086Instructions = false;
            char Text[64];
            std::snprintf(Text, sizeof Text, "an instruction no 8086 has at %04X (%02X %02X)",
                          Offset, Code[0], Code[1]);
            problem(Text);
        }
        if (Code[0] == 0x9C) {
            // The hook runs before PUSHF does, so the place is worked out ahead: two bytes below
            // the present SP.
            PushedFlagsAt =
                linear(reg16(UC_X86_REG_SS), static_cast<std::uint16_t>(reg16(UC_X86_REG_SP) - 2));
        }
    }

    void showEarlyProcessorFlags(std::uint32_t At) {
        // 7202h becomes F202h on the 8086 and 0202h otherwise.
        const std::uint16_t Flags = wordAt(At);
        putWord(At, Setup.Cpu == Processor::I8086 ? static_cast<std::uint16_t>(Flags | 0xF000)
                                                  : static_cast<std::uint16_t>(Flags & 0x0FFF));
    }

    // DIV or IDIV: the width of its operand in bytes and whether it is signed;
    // none for any other instruction.
    struct Division {
        int Bytes;
        bool Signed;
    };
    static std::optional<Division> divisionWidth(const std::array<std::uint8_t, 8>& Code) {
        std::size_t At = 0;
        bool Wide = false;
        // Stops one short of the end, so that Code[At + 1] below stays inside the array.
        while (At < Code.size() - 1 &&
               std::string_view("\x26\x2E\x36\x3E\x64\x65\x66\x67\xF0\xF2\xF3")
                       .find(static_cast<char>(Code[At])) != std::string_view::npos) {
            Wide = Wide || Code[At] == 0x66;
            ++At;
        }
        // Bits 3 to 5 of the byte after the opcode tell the operation: F7 F3 gives 6, an unsigned
        // division by two bytes; F6 F9 gives 7, a signed one by one byte.
        const unsigned Operation = (Code[At + 1] >> 3U) & 7U;
        if ((Code[At] != 0xF6 && Code[At] != 0xF7) || (Operation != 6 && Operation != 7)) {
            return std::nullopt;
        }
        return Division{Code[At] == 0xF6 ? 1 : (Wide ? 4 : 2), Operation == 7};
    }

    // The dividend set so that the quotient fits no register, whatever the
    // divisor: the processor raises the divide error at this very division.
    void makeDivisionFail(Division Kind) {
        Result.DivideErrorOffset = reg16(UC_X86_REG_IP);
        const std::uint32_t Low = Kind.Signed ? 0xFFFFFFFFU : reg(UC_X86_REG_EAX);
        // Even the largest divisor leaves too much: FFFFh / FFh is 257, which AL cannot hold, and
        // FFFF0000h / FFFFh is 10000h, which AX cannot hold. The program's own dividend is lost.
        switch (Kind.Bytes) {
        case 1:
            setReg(UC_X86_REG_AX, Kind.Signed ? 0x7FFF : 0xFFFF);
            break;
        case 2:
            setReg(UC_X86_REG_DX, Kind.Signed ? 0x7FFF : 0xFFFF);
            setReg(UC_X86_REG_AX, Low & 0xFFFFU);
            break;
        default:
            setReg(UC_X86_REG_EDX, Kind.Signed ? 0x7FFFFFFFU : 0xFFFFFFFFU);
            setReg(UC_X86_REG_EAX, Low);
            break;
        }
    }

    // As the processor raises it: FLAGS, CS and the IP of the division pushed.
    void raiseDivideError(std::uint16_t Segment, std::uint16_t Offset) {
        // The program's handler gets the division itself as return address, so a plain IRET would
        // run into the same error again. It returns to the program, not to the stub, and is
        // therefore not kept in Pending.
        if (isSystemHandler(DivideErrorVector)) {
            end(Ending::DivideOverflow, 0);
            return;
        }
        enterHandler(DivideErrorVector, Segment, Offset);
    }

    void enterHandler(std::uint8_t Number, std::uint16_t ReturnSegment,
                      std::uint16_t ReturnOffset) {
        const std::uint32_t Flags = reg(UC_X86_REG_EFLAGS);
        // Pushed before the flags are changed, so that IRET gives the interrupted code its own
        // back.
        push(static_cast<std::uint16_t>(Flags));
        push(ReturnSegment);
        push(ReturnOffset);
        // A handler cannot count on the direction flag: DOS leaves it as it is.
        setReg(UC_X86_REG_EFLAGS, (Flags & ~(InterruptFlag | TrapFlag)) | DirectionFlag);
        changeUpperHalves();
        changeStackUpperHalf();
        const auto Handler = vector(Number);
        jumpTo(Handler.first, Handler.second);
    }

    // --- interrupts ------------------------------------------------------------

    static void onInterrupt(uc_engine* /*Engine*/, std::uint32_t Number, void* User) {
        static_cast<Machine*>(User)->interrupt(Number);
    }

    void interrupt(std::uint32_t Number) {
        // By now IP is past an INT instruction, but still on a division that failed.
        switch (Number) {
        case 0x21:
            dosCall();
            return;
        case 0x20:
            if (reg16(UC_X86_REG_CS) != ProgramSegment) {
                problem("INT 20h with CS not on the prefix");
            }
            // Reached by a RET through offset 0 of the prefix and by an INT 20h in the program
            // itself.
            end(Ending::ThroughPrefix, 0);
            return;
        case ReturnInterrupt:
            // INT FEh means a handler's return only from the system segment; from the program it
            // is an interrupt like others not served.
            if (reg16(UC_X86_REG_CS) == SystemSegment) {
                handlerReturned();
                return;
            }
            break;
        case DivideErrorVector:
            // A division that failed: the IP is that of the division.
            raiseDivideError(reg16(UC_X86_REG_CS), reg16(UC_X86_REG_IP));
            return;
        default:
            break;
        }
        char Text[64];
        std::snprintf(Text, sizeof Text, "INT %02Xh, which the machine does not serve, at %s",
                      Number, here().c_str());
        problem(Text);
        end(Ending::Unserved, -1);
    }

    std::array<std::uint16_t, 9> callRegisters() const {
        // This order is shared: setCallRegisters writes it back, saveFrame stores it with AX
        // lowest, and criticalErrorHandled takes CX as element 2.
        return {reg16(UC_X86_REG_AX), reg16(UC_X86_REG_BX), reg16(UC_X86_REG_CX),
                reg16(UC_X86_REG_DX), reg16(UC_X86_REG_SI), reg16(UC_X86_REG_DI),
                reg16(UC_X86_REG_BP), reg16(UC_X86_REG_DS), reg16(UC_X86_REG_ES)};
    }
    void setCallRegisters(const std::array<std::uint16_t, 9>& Registers) {
        const std::array<int, 9> Names{UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX,
                                       UC_X86_REG_DX, UC_X86_REG_SI, UC_X86_REG_DI,
                                       UC_X86_REG_BP, UC_X86_REG_DS, UC_X86_REG_ES};
        for (std::size_t Index = 0; Index < Names.size(); ++Index) {
            setReg(Names[Index], Registers[Index]);
        }
    }

    // A handler of the program entered in the middle of the current DOS call,
    // whose registers were CallRegisters.
    void enterHandlerInCall(std::uint8_t Number, const std::array<std::uint16_t, 9>& CallRegisters,
                            std::pair<std::uint16_t, std::uint16_t> CallStack) {
        // SP is noted before enterHandler pushes its frame, which is where an IRET leaves it. IP
        // minus 2 is the INT 21h itself, two bytes long, so a jump there repeats the call.
        HandlerCall Call{Number,
                         reg16(UC_X86_REG_SP),
                         CallRegisters,
                         static_cast<std::uint16_t>(reg16(UC_X86_REG_IP) - 2),
                         reg16(UC_X86_REG_CS),
                         CallStack.first,
                         CallStack.second};
        InCriticalHandler = Number == CriticalErrorVector;
        Pending.push_back(Call);
        enterHandler(Number, SystemSegment, HandlerReturn);
    }

    void handlerReturned() {
        if (Pending.empty()) {
            problem("a return to DOS that DOS did not call for");
            end(Ending::Fault, -1);
            return;
        }
        const HandlerCall Call = Pending.back();
        Pending.pop_back();
        InCriticalHandler = false;
        const std::uint16_t Stack = reg16(UC_X86_REG_SP);
        // Setup.Critical is looked at only for vector 24h, which is entered only when it is set.
        if (Call.CallSs != reg16(UC_X86_REG_SS) &&
            !(Call.Vector == CriticalErrorVector && Setup.Critical->OnAnotherStack &&
              reg16(UC_X86_REG_SS) == ResidentSegment)) {
            problem("a handler returned on another stack segment");
        }
        // With SP at FF00h before the handler's frame, IRET comes back with FF00h; RETF leaves
        // FLAGS on the stack and comes back with FEFEh.
        const bool ByIret = Stack == Call.StackAfterReturn;
        if (!ByIret && Stack != static_cast<std::uint16_t>(Call.StackAfterReturn - 2)) {
            problem("a handler returned with its stack moved");
        }
        if (Call.Vector == BreakVector) {
            breakHandled(Call, ByIret);
        } else {
            criticalErrorHandled(Call, ByIret);
        }
    }

    // IRET: DOS calls the function again; RETF with the carry set: it ends the program.
    void breakHandled(const HandlerCall& Call, bool ByIret) {
        if (!ByIret) {
            const std::uint16_t Flags = pop();
            if ((Flags & CarryFlag) != 0) {
                end(Ending::ControlCAbort, 0);
                return;
            }
        }
        // The repeated call counts as a new one with the next index, so ControlCBeforeCall does
        // not strike it again.
        setCallRegisters(Call.CallRegisters);
        jumpTo(Call.CallCs, Call.CallIp);
    }

    bool versionAtLeast(std::uint8_t Major, std::uint8_t Minor) const {
        // Minor versions have two digits, 3.1 being 3 and 10: for (3, 10), 3.30 and 4.0 pass and
        // 3.0 does not.
        return Setup.Major > Major || (Setup.Major == Major && Setup.Minor >= Minor);
    }

    // --- the DOS calls ---------------------------------------------------------

    void dosCall() {
        const std::uint16_t Ax = reg16(UC_X86_REG_AX);
        const std::size_t Index = Result.Calls.size();
        Result.Calls.push_back(Ax);
        // Inside a handler interrupts are off because enterHandler clears the flag, so handlers
        // are exempt.
        if ((reg(UC_X86_REG_EFLAGS) & InterruptFlag) == 0 && !InCriticalHandler &&
            Pending.empty()) {
            problem("a DOS call with interrupts off at " + here());
        }
        // Calls are numbered from 0 in Result.Calls. A call broken into is not served now; when
        // the handler lets the program go on, it starts afresh.
        if (Setup.ControlCBeforeCall == Index) {
            if (breakPressed()) {
                return;
            }
        }
        const auto Function = static_cast<std::uint8_t>(Ax >> 8U);
        if (InCriticalHandler &&
            !(Function <= 0x0C || Function == 0x30 || Function == 0x59 || Function == 0x33)) {
            problem("function " + std::to_string(Function) +
                    " called inside the critical-error handler");
        }
        // Success is the default; a function that fails sets the carry through fail.
        setCarry(false);
        if (Setup.FrameBelowCaller) {
            saveFrame();
        }
        // Serving may enter a handler, which makes Pending longer. The call has not returned then,
        // and the registers set for the handler must stay as they are.
        const std::size_t Waiting = Pending.size();
        serve(Function, static_cast<std::uint8_t>(Ax));
        if (!Ended && Pending.size() == Waiting) {
            callReturns(Index);
        }
    }

    // What a resident program between the program and MS-DOS may leave as the
    // call returns.
    void callReturns(std::size_t Index) {
        if (Pending.empty()) {
            changeUpperHalves();
            changeStackUpperHalf();
        }
        if (Setup.DirectionSetAfterEveryCall || Setup.DirectionSetAfterCall == Index) {
            setDirectionFlag();
        }
    }

    void setDirectionFlag() { setReg(UC_X86_REG_EFLAGS, reg(UC_X86_REG_EFLAGS) | DirectionFlag); }

    // The INT 21h frame (FLAGS, CS, IP) and the registers AX to ES that MS-DOS
    // saves on the caller's stack before it takes one of its own: AX lowest.
    void saveFrame() {
        // Nine registers with IP, CS and FLAGS make twelve words: from SP FFFEh the frame reaches
        // down to FFE6h, and what the program kept there is lost.
        constexpr std::uint16_t FrameBytes = 24;
        const std::uint16_t Stack = reg16(UC_X86_REG_SP);
        const std::uint32_t Low =
            linear(reg16(UC_X86_REG_SS), static_cast<std::uint16_t>(Stack - FrameBytes));
        // putWord bypasses the write hook, so the bounds are checked here. The first test catches
        // an SP too near 0, from which the subtraction wraps.
        if (reg16(UC_X86_REG_SS) == ProgramSegment &&
            (Stack < FrameBytes || Low < linear(ProgramSegment, 0) ||
             Low + FrameBytes > (std::uint32_t{BlockEnd} << 4U))) {
            char Text[80];
            std::snprintf(Text, sizeof Text, "MS-DOS's frame at %05X, outside the block, for %s",
                          Low, here().c_str());
            problem(Text);
            return;
        }
        std::uint32_t At = Low;
        for (const std::uint16_t Word : callRegisters()) {
            putWord(At, Word);
            At += 2;
        }
        for (const int Register : {UC_X86_REG_IP, UC_X86_REG_CS, UC_X86_REG_EFLAGS}) {
            putWord(At, reg16(Register));
            At += 2;
        }
    }

    // Ctrl-C seen by DOS: the program's handler, or DOS's own, which ends it.
    // True when the call does not go on now.
    bool breakPressed() {
        if (isSystemHandler(BreakVector)) {
            end(Ending::ControlCAbort, 0);
            return true;
        }
        enterHandlerInCall(BreakVector, callRegisters(), stackNow());
        return true;
    }

    std::pair<std::uint16_t, std::uint16_t> stackNow() const {
        return {reg16(UC_X86_REG_SS), reg16(UC_X86_REG_SP)};
    }

    void setCarry(bool Set) {
        const std::uint32_t Flags = reg(UC_X86_REG_EFLAGS);
        setReg(UC_X86_REG_EFLAGS, Set ? Flags | CarryFlag : Flags & ~CarryFlag);
    }
    void fail(std::uint16_t Error) {
        setCarry(true);
        setReg(UC_X86_REG_AX, Error);
    }
    void setLow(int Register, std::uint8_t Byte) { setReg(Register, Byte); }

    void serve(std::uint8_t Function, std::uint8_t Al) {
        switch (Function) {
        case 0x06:
            // DL FFh asks for a key and is no output, so nothing is added.
            if (reg16(UC_X86_REG_DX) % 256 != 0xFF) {
                Result.Output += static_cast<char>(reg16(UC_X86_REG_DX));
            }
            return;
        case 0x0C:
            keyboard(Al);
            return;
        case 0x0D:
            return;
        case 0x25:
            setVector(Al, reg16(UC_X86_REG_DS), reg16(UC_X86_REG_DX));
            return;
        case 0x30:
            version();
            return;
        case 0x33:
            breakSetting(Al);
            return;
        case 0x35:
            setReg(UC_X86_REG_ES, vector(Al).first);
            setReg(UC_X86_REG_BX, vector(Al).second);
            return;
        case 0x40:
            write();
            return;
        case 0x44:
            deviceInformation(Al);
            return;
        case 0x4A:
            resize();
            return;
        case 0x4C:
            // On MS-DOS 1 the call falls to the rule below the switch and returns with AL 0, and
            // the program runs on.
            if (Setup.Major < 2) {
                break;
            }
            end(Ending::Terminated, Al);
            return;
        case 0x59:
            extendedError();
            return;
        default:
            break;
        }
        if (Setup.Major < 2 && Function > 0x2E) {
            setLow(UC_X86_REG_AL, 0);  // MS-DOS 1 has no such function
            return;
        }
        char Text[64];
        std::snprintf(Text, sizeof Text, "function %02Xh, which the machine does not serve, at %s",
                      Function, here().c_str());
        problem(Text);
        end(Ending::Unserved, -1);
    }

    void version() {
        if (Setup.Major < 2) {
            setReg(UC_X86_REG_AX, 0);
            return;
        }
        // AL holds the major version, AH the minor: 3.30 gives 1E03h. BX and CX are overwritten as
        // well, so the program cannot keep values there over the call.
        setReg(UC_X86_REG_AX, static_cast<std::uint16_t>(Setup.Major | (Setup.Minor << 8U)));
        setReg(UC_X86_REG_BX, 0xFF00);
        setReg(UC_X86_REG_CX, 0);
    }

    void breakSetting(std::uint8_t Al) {
        if (Al == 0) {
            setReg(UC_X86_REG_DX, (reg16(UC_X86_REG_DX) & 0xFF00U) | (BreakChecking ? 1U : 0U));
        } else if (Al == 1) {
            BreakChecking = (reg16(UC_X86_REG_DX) & 0xFFU) != 0;
        } else {
            problem("function 33h with AL " + std::to_string(Al));
        }
    }

    void deviceInformation(std::uint8_t Al) {
        const std::uint16_t Handle = reg16(UC_X86_REG_BX);
        // Error 1 stands for a subfunction other than 0, error 6 for a handle above 2; the
        // subfunction is tested first.
        if (Al != 0 || Handle > 2) {
            fail(Al != 0 ? 1 : 6);
            return;
        }
        setReg(UC_X86_REG_DX, Setup.Devices[Handle]);
        setReg(UC_X86_REG_AX, Setup.Devices[Handle]);
    }

    void resize() {
        const std::uint16_t Wanted = reg16(UC_X86_REG_BX);
        if (reg16(UC_X86_REG_ES) != ProgramSegment) {
            problem("function 4Ah on a block not the program's");
            fail(9);
            return;
        }
        // The limit is the block as first given, so a program that has shrunk its block can grow
        // it back. On failure BX holds that size, as DOS reports the largest one possible.
        if (Wanted > Setup.BlockParagraphs) {
            fail(8);
            setReg(UC_X86_REG_BX, Setup.BlockParagraphs);
            return;
        }
        // watchWrite and saveFrame go by the new end: with 200h paragraphs it is segment 1200h,
        // and a write at 12000h is reported.
        BlockEnd = static_cast<std::uint16_t>(ProgramSegment + Wanted);
    }

    void extendedError() {
        setReg(UC_X86_REG_AX, Setup.Critical ? Setup.Critical->ExtendedError : 0);
        // MS-DOS leaves CL, DX, SI, DI, BP, DS and ES changed.
        setReg(UC_X86_REG_BX, 0x0D04);
        setReg(UC_X86_REG_CX, 0x0201);
        for (const int Register : {UC_X86_REG_DX, UC_X86_REG_SI, UC_X86_REG_DI, UC_X86_REG_BP}) {
            setReg(Register, 0x5959);
        }
        // The caller must load DS again before it uses its data.
        setReg(UC_X86_REG_DS, 0x0070);
        setReg(UC_X86_REG_ES, 0x0070);
    }

    void keyboard(std::uint8_t Al) {
        // Keys pressed before the call are thrown away, so the answer comes from KeysTyped.
        KeysWaiting.clear();
        if (Al == 0x00) {
            KeysTyped.clear();
            return;
        }
        if (Al != 0x07) {
            problem("function 0Ch with AL " + std::to_string(Al));
            return;
        }
        Result.PauseInstructions = Result.Instructions - LastWriteAt;
        // With no key to come the real call would wait for good; the run ends here instead.
        if (KeysTyped.empty()) {
            end(Ending::WaitsForever, -1);
            return;
        }
        setLow(UC_X86_REG_AL, static_cast<std::uint8_t>(KeysTyped.front()));
        KeysTyped.erase(0, 1);
    }

    void write() {
        const std::uint16_t Handle = reg16(UC_X86_REG_BX);
        const std::uint16_t Count = reg16(UC_X86_REG_CX);
        // Writes are numbered from 0, and one on a refused handle uses up a number too.
        const std::size_t Index = WritesSeen++;
        if (Handle != 1 && Handle != 2) {
            fail(6);
            return;
        }
        if (reg16(UC_X86_REG_DS) != ProgramSegment) {
            problem("a write from outside the program's segment");
        }
        if (Setup.ControlCInsideWrite == Index && !BreakDuringWrite) {
            // Set first, so that the repeated write is not broken again. Taking the number back
            // gives the repeat the same Index, and faults set for that write still apply.
            BreakDuringWrite = true;
            --WritesSeen;  // the same write, when DOS calls it again
            breakPressed();
            return;
        }
        // With Times 2, a handler that answers Retry is called twice and the third attempt goes
        // through. After Ignore or Fail the number passes to the program's next write.
        if (Setup.Critical && Setup.Critical->AtWrite == Index &&
            CriticalFailures < Setup.Critical->Times) {
            ++CriticalFailures;
            --WritesSeen;
            raiseCriticalError();
            return;
        }
        std::uint16_t Taken = Count;
        for (const WriteFault& Fault : Setup.WriteFaults) {
            if (Fault.AtWrite == Index) {
                if (Fault.Refusal) {
                    fail(*Fault.Refusal);
                    return;
                }
                // A short write: the carry stays clear and AX tells how few bytes were taken. Of
                // several such faults for one write the lowest counts.
                Taken = std::min(Taken, Fault.Taken);
            }
        }
        std::string Bytes(Taken, '\0');
        uc_mem_read(Engine, linear(reg16(UC_X86_REG_DS), reg16(UC_X86_REG_DX)), Bytes.data(),
                    Taken);
        (Handle == 1 ? Result.Output : Result.ErrorOutput) += Bytes;
        setReg(UC_X86_REG_AX, Taken);
        LastWriteAt = Result.Instructions;
    }

    // MS-DOS's frame for INT 24h: the registers of the failed call on the stack
    // below the INT 21h frame, AH, AL, DI and BP:SI describing the failure.
    void raiseCriticalError() {
        const CriticalError& Failure = *Setup.Critical;
        if (isSystemHandler(CriticalErrorVector)) {
            end(Ending::CriticalAbort, 0);
            return;
        }
        // Both are noted before the stack is switched and the registers are filled with the
        // failure's description, since the program must get its own values back.
        const std::array<std::uint16_t, 9> CallRegisters = callRegisters();
        const auto CallStack = stackNow();
        if (Failure.OnAnotherStack) {
            setReg(UC_X86_REG_SS, ResidentSegment);
            setReg(UC_X86_REG_SP, ResidentStackTop);
        }
        for (const int Register :
             {UC_X86_REG_ES, UC_X86_REG_DS, UC_X86_REG_BP, UC_X86_REG_DI, UC_X86_REG_SI,
              UC_X86_REG_DX, UC_X86_REG_CX, UC_X86_REG_BX, UC_X86_REG_AX}) {
            push(reg16(Register));
        }
        // What the handler must give back; these five are compared when it returns.
        CriticalKept = {reg16(UC_X86_REG_BX), reg16(UC_X86_REG_CX), reg16(UC_X86_REG_DX),
                        reg16(UC_X86_REG_DS), reg16(UC_X86_REG_ES)};
        std::uint8_t Ah = 0x01;  // a write
        if (!Failure.DiskError) {
            Ah |= 0x80;
        }
        // Before 3.1 AH does not tell which answers are allowed: a failure on no disk gives just
        // 81h.
        if (versionAtLeast(3, 10)) {
            Ah |= Failure.Allowed;
        }
        setReg(UC_X86_REG_AX, static_cast<std::uint16_t>((Ah << 8U) | Failure.Drive));
        // The low byte alone describes the error; the upper one holds filler, which a handler has
        // to mask off.
        setReg(UC_X86_REG_DI, 0xA500U | Failure.Code);
        setReg(UC_X86_REG_BP, DeviceHeaderSegment);
        setReg(UC_X86_REG_SI, 0);
        enterHandlerInCall(CriticalErrorVector, CallRegisters, CallStack);
    }

    // The answer in AL, as MS-DOS acts on it: from 3.1 on an answer AH does not
    // allow becomes Fail, and a Fail it does not allow becomes Abort.
    void criticalErrorHandled(const HandlerCall& Call, bool ByIret) {
        if (!ByIret) {
            problem("the critical-error handler returned by RETF");
        }
        const std::array<std::uint16_t, 5> Kept{reg16(UC_X86_REG_BX), reg16(UC_X86_REG_CX),
                                                reg16(UC_X86_REG_DX), reg16(UC_X86_REG_DS),
                                                reg16(UC_X86_REG_ES)};
        if (Kept != CriticalKept) {
            problem("the critical-error handler changed BX, CX, DX, DS or ES");
        }
        const std::uint8_t Allowed = versionAtLeast(3, 10) ? Setup.Critical->Allowed : 0x30;
        std::uint8_t Action = static_cast<std::uint8_t>(reg16(UC_X86_REG_AX));
        // The answer is recorded as given, before the rules below change it.
        Result.CriticalAnswers.push_back(Action);
        if (versionAtLeast(3, 10)) {
            // The order matters: an Ignore not allowed first becomes Fail and then, when Fail is
            // not allowed either, Abort: 0, 3, 2.
            if ((Action == 0 && (Allowed & IgnoreAllowed) == 0) ||
                (Action == 1 && (Allowed & RetryAllowed) == 0)) {
                Action = 3;
            }
            if (Action == 3 && (Allowed & FailAllowed) == 0) {
                Action = 2;
            }
        } else if (Action == 3) {
            problem("Fail answered before MS-DOS 3.1");
            Action = 2;
        }
        for (int Word = 0; Word < 9; ++Word) {
            pop();  // the registers of the call
        }
        // The call's own stack comes back, which also undoes a switch to the resident stack.
        setReg(UC_X86_REG_SS, Call.CallSs);
        setReg(UC_X86_REG_SP, Call.CallSp);
        setCallRegisters(Call.CallRegisters);
        // callReturns is not run for a call that entered a handler, so the flag is set here.
        if (Setup.DirectionSetAfterEveryCall) {
            setDirectionFlag();
        }
        switch (Action) {
        case 0:  // ignore: the call reports success
            // Element 2 is CX, the count asked for: the program is told that all bytes were
            // written, though none reached the output.
            setReg(UC_X86_REG_AX, Call.CallRegisters[2]);
            setCarry(false);
            jumpTo(Call.CallCs, static_cast<std::uint16_t>(Call.CallIp + 2));
            break;
        case 1:  // retry
            jumpTo(Call.CallCs, Call.CallIp);
            break;
        case 2:
            end(Ending::CriticalAbort, 0);
            break;
        default:
            // This follows the restoring of the registers, as it replaces AX with the error. An
            // answer other than 0 to 2 ends up here.
            fail(FailedOnCriticalError);
            jumpTo(Call.CallCs, static_cast<std::uint16_t>(Call.CallIp + 2));
            break;
        }
    }

    // ESP with another upper half: SP, which the processor uses in real mode,
    // stays as it is.
    void changeStackUpperHalf() {
        if (Setup.ChangeStackUpperHalf) {
            // The value changes with the number of calls: after three it is 5A5Dh. Code that
            // addresses memory through the whole of ESP then goes astray.
            const auto Upper = static_cast<std::uint32_t>(0x5A5A + Result.Calls.size()) << 16U;
            setReg(UC_X86_REG_ESP, (reg(UC_X86_REG_ESP) & 0xFFFFU) | Upper);
        }
    }

    // As a resident program may leave them: the 16-bit registers as DOS
    // returns them, the upper halves of the 32-bit ones changed.
    void changeUpperHalves() {
        if (!Setup.ChangeUpperHalves) {
            return;
        }
        // Before the first call EAX gets A5A5h and EBX B8FCh as upper half. The step gives each
        // register a different value, and a wrap of the unsigned sum does no harm.
        std::uint32_t Garbage =
            0xA5A50000U + (static_cast<std::uint32_t>(Result.Calls.size()) << 16U);
        for (const int Register : {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX,
                                   UC_X86_REG_ESI, UC_X86_REG_EDI, UC_X86_REG_EBP}) {
            setReg(Register, (reg(Register) & 0xFFFFU) | (Garbage & 0xFFFF0000U));
            Garbage += 0x13570000U;
        }
    }

    uc_engine* Engine = nullptr;
    // A reference, so the setup must outlive the machine. It stands before KeysWaiting and
    // KeysTyped, whose initializers read it.
    const MachineSetup& Setup;
    MachineResult Result;
    bool Ended = false;
    std::array<std::pair<std::uint16_t, std::uint16_t>, 256> InitialVectors{};
    bool BreakChecking = false;
    std::uint16_t BlockEnd = 0;  // the segment past the block, as it stands
    std::uint16_t ImageEnd = 0;  // the offset past the image
    std::string KeysWaiting = Setup.KeysWaiting;
    std::string KeysTyped = Setup.KeysTyped;
    // The innermost call is last. While this is not empty, a handler of the program is running
    // inside a DOS call.
    std::vector<HandlerCall> Pending;
    bool InCriticalHandler = false;
    std::array<std::uint16_t, 5> CriticalKept{};
    // Critical errors raised so far in the run, held against Times.
    int CriticalFailures = 0;
    bool BreakDuringWrite = false;
    std::size_t WritesSeen = 0;
    std::size_t DivisionsSeen = 0;
    std::optional<std::uint32_t> PushedFlagsAt;  // where the last PUSHF stored FLAGS
    std::uint64_t LastWriteAt = 0;
};

}  // namespace

// Each call starts from a fresh machine, so nothing carries over between runs. std::runtime_error
// comes out when the emulator cannot start or the environment is too long.
MachineResult runMachine(const std::string& Image, const MachineSetup& Setup) {
    Machine Run(Image, Setup);
    return Run.run();
}

}  // namespace kalendo::testing::dos
