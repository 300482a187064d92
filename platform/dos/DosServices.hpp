#pragma once
// The MS-DOS services the platform layer calls, each one register block handed
// to dosCall (DosCall.S), which keeps every register of the caller whatever
// MS-DOS or a resident program does to them. The program runs in one segment:
// DS, ES and SS hold the program segment prefix's segment throughout.

#include "AssemblyLinkage.hpp"

#include <cstddef>
#include <cstdint>

namespace kalendo::dos {

// The registers of one INT 21h, in and then out, laid out as dosCall (DosCall.S)
// reads and writes them. Every segment is named in the block: no value of a
// field stands for the program's own.
struct DosRegisters {
    std::uint16_t Ax;
    std::uint16_t Bx;
    std::uint16_t Cx;
    std::uint16_t Dx;
    std::uint16_t Si;
    std::uint16_t Di;
    std::uint16_t Ds;
    std::uint16_t Es;
    std::uint16_t Flags;  // out only

    // The 8-bit halves, as the services name their arguments and results.
    [[nodiscard]] constexpr std::uint8_t al() const { return lowByte(Ax); }
    [[nodiscard]] constexpr std::uint8_t ah() const { return highByte(Ax); }
    [[nodiscard]] constexpr std::uint8_t bl() const { return lowByte(Bx); }
    [[nodiscard]] constexpr std::uint8_t bh() const { return highByte(Bx); }
    [[nodiscard]] constexpr std::uint8_t cl() const { return lowByte(Cx); }
    [[nodiscard]] constexpr std::uint8_t ch() const { return highByte(Cx); }
    [[nodiscard]] constexpr std::uint8_t dl() const { return lowByte(Dx); }
    [[nodiscard]] constexpr std::uint8_t dh() const { return highByte(Dx); }
    constexpr void setAh(std::uint8_t Byte) { Ax = withHighByte(Ax, Byte); }
    constexpr void setAl(std::uint8_t Byte) { Ax = withLowByte(Ax, Byte); }
    constexpr void setDl(std::uint8_t Byte) { Dx = withLowByte(Dx, Byte); }

    [[nodiscard]] constexpr bool carry() const { return (Flags & 1U) != 0; }

private:
    static constexpr std::uint8_t lowByte(std::uint16_t Word) {
        return static_cast<std::uint8_t>(Word & 0xFFU);
    }
    static constexpr std::uint8_t highByte(std::uint16_t Word) {
        return static_cast<std::uint8_t>(Word >> 8U);
    }
    static constexpr std::uint16_t withLowByte(std::uint16_t Word, std::uint8_t Byte) {
        return static_cast<std::uint16_t>((Word & 0xFF00U) | Byte);
    }
    static constexpr std::uint16_t withHighByte(std::uint16_t Word, std::uint8_t Byte) {
        return static_cast<std::uint16_t>((Word & 0x00FFU) | (Byte << 8U));
    }
};

// The offsets dosCall reads and writes.
static_assert(offsetof(DosRegisters, Ax) == 0, "as dosCall reads Ax");
static_assert(offsetof(DosRegisters, Bx) == 2, "as dosCall reads Bx");
static_assert(offsetof(DosRegisters, Cx) == 4, "as dosCall reads Cx");
static_assert(offsetof(DosRegisters, Dx) == 6, "as dosCall reads Dx");
static_assert(offsetof(DosRegisters, Si) == 8, "as dosCall reads Si");
static_assert(offsetof(DosRegisters, Di) == 10, "as dosCall reads Di");
static_assert(offsetof(DosRegisters, Ds) == 12, "as dosCall reads Ds");
static_assert(offsetof(DosRegisters, Es) == 14, "as dosCall reads Es");
static_assert(offsetof(DosRegisters, Flags) == 16, "as dosCall reads Flags");
static_assert(sizeof(DosRegisters) == 18, "as dosCall lays out the block");

}  // namespace kalendo::dos

// INT 21h with the registers of Block, which then holds what MS-DOS returned.
extern "C" KALENDO_ASSEMBLY_LINKAGE void dosCall(kalendo::dos::DosRegisters* Block);

namespace kalendo::dos {

inline std::uint16_t codeSegment() {
    std::uint16_t Segment = 0;
    asm("mov %%cs, %0" : "=r"(Segment));
    return Segment;
}

// Function Ah, subfunction Al, with DS and ES on the program's own segment and
// every other register clear.
[[gnu::noinline]] inline DosRegisters request(std::uint8_t Ah, std::uint8_t Al = 0) {
    const std::uint16_t Segment = codeSegment();
    return {static_cast<std::uint16_t>((Ah << 8U) | Al), 0, 0, 0, 0, 0, Segment, Segment, 0};
}

// Block as MS-DOS returns it. Always inlined: handed whole to a copy out of
// line, the block made each service realign its stack to 16 bytes (112 bytes
// of KALENDO.COM).
[[gnu::always_inline]] inline DosRegisters call(DosRegisters Block) {
    dosCall(&Block);
    return Block;
}

// Segment and offset of an interrupt handler.
struct FarAddress {
    std::uint16_t Segment;
    std::uint16_t Offset;
};

// Major version in the low byte, minor in the high byte (0 on MS-DOS 1.x).
inline std::uint16_t version() {
    return call(request(0x30)).Ax;
}

// Resizes the memory block at Segment to Paragraphs; false when MS-DOS refuses.
inline bool resizeBlock(std::uint16_t Segment, std::uint16_t Paragraphs) {
    DosRegisters Block = request(0x4A);
    Block.Bx = Paragraphs;
    Block.Es = Segment;
    return !call(Block).carry();
}

inline FarAddress interruptVector(std::uint8_t Vector) {
    const DosRegisters Out = call(request(0x35, Vector));
    return {Out.Es, Out.Bx};
}

inline void setInterruptVector(std::uint8_t Vector, FarAddress Handler) {
    DosRegisters Block = request(0x25, Vector);
    Block.Dx = Handler.Offset;
    Block.Ds = Handler.Segment;
    call(Block);
}

// Extended break checking: true when on.
inline bool breakChecking() {
    return call(request(0x33, 0)).dl() != 0;
}

inline void setBreakChecking(bool On) {
    DosRegisters Block = request(0x33, 1);
    Block.setDl(On ? 1 : 0);
    call(Block);
}

// The device information word of Handle, or none (0) when the call fails.
inline std::uint16_t deviceInformation(std::uint16_t Handle) {
    DosRegisters Block = request(0x44, 0);
    Block.Bx = Handle;
    const DosRegisters Out = call(Block);
    return Out.carry() ? 0 : Out.Dx;
}

// Writes Count bytes at Bytes to Handle: the count written, or the error code
// when the call fails (its carry set).
struct WriteResult {
    bool Failed;
    std::uint16_t Count;  // bytes written; the error code when Failed
};

inline WriteResult writeHandle(std::uint16_t Handle, const char* Bytes, std::uint16_t Count) {
    DosRegisters Block = request(0x40);
    Block.Bx = Handle;
    Block.Cx = Count;
    Block.Dx = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(Bytes));
    const DosRegisters Out = call(Block);
    return {Out.carry(), Out.Ax};
}

// Throws away the keys typed so far, then waits for one and reads it without echo.
inline std::uint8_t flushAndReadKey() {
    return call(request(0x0C, 0x07)).al();
}

// Throws away the keys typed so far.
inline void flushKeyboard() {
    call(request(0x0C, 0x00));
}

inline void resetDisks() {
    call(request(0x0D));
}

// The extended error code of the last failed call (MS-DOS 3.0 and later).
inline std::uint16_t extendedError() {
    return call(request(0x59)).Ax;
}

[[noreturn]] inline void terminate(std::uint8_t Status) {
    call(request(0x4C, Status));
    __builtin_unreachable();
}

// The byte at Segment:Offset, outside the program's own segment.
inline std::uint8_t farByte(std::uint16_t Segment, std::uint16_t Offset) {
    std::uint8_t Byte = 0;
    asm volatile("mov %1, %%fs\n\tmovb %%fs:(%%bx), %0" : "=q"(Byte) : "r"(Segment), "b"(Offset));
    return Byte;
}

// Puts a vector back in the interrupt table itself, interrupts off as they are
// in a critical-error handler, where MS-DOS may not be called to do it.
inline void putVectorBack(std::uint8_t Vector, FarAddress Handler) {
    const auto Entry = static_cast<std::uint16_t>(Vector * 4U);
    asm volatile("xor %%ax, %%ax\n\tmov %%ax, %%fs\n\tmovw %1, %%fs:(%%bx)\n\tmovw %2, %%fs:2(%%bx)"
                 :
                 : "b"(Entry), "r"(Handler.Offset), "r"(Handler.Segment)
                 : "ax", "memory");
}

// The byte and the word at Offset of the program segment prefix, which starts
// at offset 0 of the program's own segment.
inline std::uint8_t prefixByte(std::uint16_t Offset) {
    std::uint8_t Byte = 0;
    asm volatile("movb (%%bx), %0" : "=q"(Byte) : "b"(Offset) : "memory");
    return Byte;
}

inline std::uint16_t prefixWord(std::uint16_t Offset) {
    std::uint16_t Word = 0;
    asm volatile("movw (%%bx), %0" : "=r"(Word) : "b"(Offset) : "memory");
    return Word;
}

inline void setPrefixWord(std::uint16_t Offset, std::uint16_t Word) {
    asm volatile("movw %1, (%%bx)" : : "b"(Offset), "r"(Word) : "memory");
}

}  // namespace kalendo::dos
