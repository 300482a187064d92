#pragma once
// The MS-DOS services the platform layer calls, each one register block handed
// to dosCall (Start.S), which keeps every register of the caller whatever
// MS-DOS or a resident program does to them. The program runs in one segment:
// DS, ES and SS hold the program segment prefix's segment throughout.

#include <cstdint>

namespace kalendo::dos {

// The registers of one INT 21h, in and then out. Laid out as dosCall reads and
// writes them.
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

    [[nodiscard]] bool carry() const { return (Flags & 1U) != 0; }
};

}  // namespace kalendo::dos

// INT 21h with the registers of Block, which then holds what MS-DOS returned.
extern "C" void dosCall(kalendo::dos::DosRegisters* Block);

namespace kalendo::dos {

inline std::uint16_t codeSegment() {
    std::uint16_t Segment = 0;
    asm("mov %%cs, %0" : "=r"(Segment));
    return Segment;
}

// Function AH, subfunction AL, with DS and ES on Segment: the program's own
// unless another is named.
[[gnu::noinline]] inline DosRegisters call(std::uint16_t Ax, std::uint16_t Bx = 0,
                                           std::uint16_t Cx = 0, std::uint16_t Dx = 0,
                                           std::uint16_t Segment = 0) {
    Segment = Segment != 0 ? Segment : codeSegment();
    DosRegisters Block{Ax, Bx, Cx, Dx, 0, 0, Segment, Segment, 0};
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
    return call(0x3000).Ax;
}

// Resizes the memory block at Segment to Paragraphs; false when MS-DOS refuses.
inline bool resizeBlock(std::uint16_t Segment, std::uint16_t Paragraphs) {
    return !call(0x4A00, Paragraphs, 0, 0, Segment).carry();
}

inline FarAddress interruptVector(std::uint8_t Vector) {
    const DosRegisters Out = call(static_cast<std::uint16_t>(0x3500U | Vector));
    return {Out.Es, Out.Bx};
}

inline void setInterruptVector(std::uint8_t Vector, FarAddress Handler) {
    call(static_cast<std::uint16_t>(0x2500U | Vector), 0, 0, Handler.Offset, Handler.Segment);
}

// Extended break checking: true when on.
inline bool breakChecking() {
    return (call(0x3300).Dx & 0xFFU) != 0;
}

inline void setBreakChecking(bool On) {
    call(0x3301, 0, 0, On ? 1 : 0);
}

// The device information word of Handle, or none (0) when the call fails.
inline std::uint16_t deviceInformation(std::uint16_t Handle) {
    const DosRegisters Out = call(0x4400, Handle);
    return Out.carry() ? 0 : Out.Dx;
}

// Writes Count bytes at Bytes to Handle: the count written, or the error code
// when the call fails (its carry set).
struct WriteResult {
    bool Failed;
    std::uint16_t Count;  // bytes written; the error code when Failed
};

inline WriteResult writeHandle(std::uint16_t Handle, const char* Bytes, std::uint16_t Count) {
    const DosRegisters Out = call(
        0x4000, Handle, Count, static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(Bytes)));
    return {Out.carry(), Out.Ax};
}

// Throws away the keys typed so far, then waits for one and reads it without echo.
inline std::uint8_t flushAndReadKey() {
    return static_cast<std::uint8_t>(call(0x0C07).Ax);
}

// Throws away the keys typed so far.
inline void flushKeyboard() {
    call(0x0C00);
}

inline void resetDisks() {
    call(0x0D00);
}

// The extended error code of the last failed call (MS-DOS 3.0 and later).
inline std::uint16_t extendedError() {
    return call(0x5900).Ax;
}

[[noreturn]] inline void terminate(std::uint8_t Status) {
    call(static_cast<std::uint16_t>(0x4C00U | Status));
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
