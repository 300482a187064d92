#pragma once
// The MS-DOS services the platform layer calls, one inline function each, in
// the registers the system expects. The program runs in one segment: DS, ES
// and SS hold the program segment prefix's segment throughout.

#include <cstdint>

namespace kalendo::dos {

// Segment and offset of an interrupt handler.
struct FarAddress {
    std::uint16_t Segment;
    std::uint16_t Offset;
};

// Major version in the low byte, minor in the high byte (0 on MS-DOS 1.x).
inline std::uint16_t version() {
    std::uint16_t Version = 0x3000;
    asm volatile("int $0x21" : "+a"(Version) : : "bx", "cx", "cc");
    return Version;
}

// Shrinks (or grows) the memory block at Segment to Paragraphs; the outcome is not needed.
inline void resizeBlock(std::uint16_t Segment, std::uint16_t Paragraphs) {
    asm volatile("push %%es\n\tmov %1, %%es\n\tint $0x21\n\tpop %%es"
                 :
                 : "a"(std::uint16_t{0x4A00}), "r"(Segment), "b"(Paragraphs)
                 : "cc", "memory");
}

inline FarAddress interruptVector(std::uint8_t Vector) {
    std::uint16_t Segment = 0;
    std::uint16_t Offset = 0;
    asm volatile("push %%es\n\tint $0x21\n\tmov %%es, %0\n\tpop %%es"
                 : "=r"(Segment), "=b"(Offset)
                 : "a"(static_cast<std::uint16_t>(0x3500U | Vector))
                 : "cc");
    return {Segment, Offset};
}

inline void setInterruptVector(std::uint8_t Vector, FarAddress Handler) {
    asm volatile("push %%ds\n\tmov %1, %%ds\n\tint $0x21\n\tpop %%ds"
                 :
                 : "a"(static_cast<std::uint16_t>(0x2500U | Vector)), "r"(Handler.Segment),
                   "d"(Handler.Offset)
                 : "cc", "memory");
}

// Extended break checking: true when on.
inline bool breakChecking() {
    std::uint16_t State = 0;
    asm volatile("int $0x21" : "=d"(State) : "a"(std::uint16_t{0x3300}) : "cc");
    return (State & 0xFFU) != 0;
}

inline void setBreakChecking(bool On) {
    asm volatile("int $0x21"
                 :
                 : "a"(std::uint16_t{0x3301}), "d"(static_cast<std::uint16_t>(On ? 1 : 0))
                 : "cc");
}

// The device information word of Handle, or none (0) when the call fails.
inline std::uint16_t deviceInformation(std::uint16_t Handle) {
    std::uint16_t Information = 0;
    bool Failed = false;
    asm volatile("int $0x21"
                 : "=d"(Information), "=@ccc"(Failed)
                 : "a"(std::uint16_t{0x4400}), "b"(Handle)
                 : "memory");
    // cppcheck-suppress duplicateExpressionTernary ; the call sets Information
    return Failed ? 0 : Information;
}

// Writes Count bytes at Bytes to Handle: the count written, or none when the
// call fails (its carry set).
struct WriteResult {
    bool Failed;
    std::uint16_t Count;  // bytes written; the error code when Failed
};

inline WriteResult writeHandle(std::uint16_t Handle, const char* Bytes, std::uint16_t Count) {
    std::uint16_t Result = 0x4000;
    bool Failed = false;
    asm volatile("int $0x21"
                 : "+a"(Result), "=@ccc"(Failed)
                 : "b"(Handle), "c"(Count),
                   "d"(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(Bytes)))
                 : "memory");
    return {Failed, Result};
}

// Throws away the keys typed so far, then waits for one and reads it without echo.
inline void flushAndReadKey() {
    asm volatile("int $0x21" : : "a"(std::uint16_t{0x0C07}) : "cc");
}

// Throws away the keys typed so far.
inline void flushKeyboard() {
    asm volatile("int $0x21" : : "a"(std::uint16_t{0x0C00}) : "cc");
}

inline void resetDisks() {
    asm volatile("int $0x21" : : "a"(std::uint16_t{0x0D00}) : "cc", "memory");
}

// The extended error code of the last failed call (MS-DOS 3.0 and later).
inline std::uint16_t extendedError() {
    std::uint16_t Code = 0x5900;
    asm volatile(
        "push %%ds\n\tpush %%es\n\tpush %%bp\n\tint $0x21\n\tpop %%bp\n\tpop %%es\n\tpop %%ds"
        : "+a"(Code)
        : "b"(std::uint16_t{0})
        : "cx", "dx", "si", "di", "cc", "memory");
    return Code;
}

[[noreturn]] inline void terminate(std::uint8_t Status) {
    asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00U | Status)));
    __builtin_unreachable();
}

// The byte at Segment:Offset, outside the program's own segment.
inline std::uint8_t farByte(std::uint16_t Segment, std::uint16_t Offset) {
    std::uint8_t Byte = 0;
    asm volatile("mov %1, %%fs\n\tmovb %%fs:(%%bx), %0" : "=q"(Byte) : "r"(Segment), "b"(Offset));
    return Byte;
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

inline std::uint16_t codeSegment() {
    std::uint16_t Segment = 0;
    asm("mov %%cs, %0" : "=r"(Segment));
    return Segment;
}

}  // namespace kalendo::dos
