// The entry of KALENDO.COM. MS-DOS starts a .COM image at offset 100h with CS,
// DS, ES and SS all on the program segment prefix; the compiled code keeps them
// so and needs the top half of ESP clear and the direction flag clear.
//
// Start-up, before any compiled code runs: the processor (in 8086 code), the
// MS-DOS version, the memory block. Until the block is accepted the program
// runs on a stack of its own at the image's end: the loader's may lie just past
// it, where the frame MS-DOS saves at every call would land on the image.

#include "StartupLayout.h"

#undef i386  // the preprocessor's, not the assembler's architecture name
    .code16
    .arch i8086
    .section .text.start, "ax"
    .globl _start
_start:
    cli
    mov %cs, %ax
    mov %ax, %ss
    mov $startupStackTop, %sp
    sti
    cld
    // Only an 80386 or later runs the compiled code (README: Departures).
    // An 8086 or 8088 always sets bits 12 to 15 of the FLAGS that PUSHF stores;
    // an 80286 in real mode always clears them; an 80386 keeps what POPF set.
    pushf
    pop %bx                     // the FLAGS as they came, put back below
    mov %bx, %ax
    and $0x0FFF, %ax
    push %ax
    popf
    pushf
    pop %ax
    and $0xF000, %ax
    cmp $0xF000, %ax
    je refuseProcessor
    mov %bx, %ax
    or $0xF000, %ax
    push %ax
    popf
    pushf
    pop %ax
    test $0xF000, %ax
    jz refuseProcessor
    push %bx
    popf
    jmp start386

// Before MS-DOS 2, return through the prefix, writing nothing: there is no
// handle to write to and no exit status.
refuseProcessor:
    mov $0x3000, %ax
    call startupDosCall
    cmp $2, %al
    jb returnThroughPrefix
    mov $ProcessorRefusal, %si
    call writeStartupText
    jmp exitRefused

returnThroughPrefix:
    xor %ax, %ax
    jmp *%ax                    // INT 20h at offset 0 of the prefix

// INT 21h for the start-up, which cannot count on the direction flag after it:
// a resident program may return with it set.
startupDosCall:
    int $0x21
    cld
    ret

// Writes a start-up text (a length word, then its bytes) at SI through handle 1.
writeStartupText:
    mov (%si), %cx
    lea STARTUP_TEXT_BYTES(%si), %dx
    mov $1, %bx
    mov $0x4000, %ax
    jmp startupDosCall

exitRefused:
    mov $0x4CFF, %ax
    call startupDosCall

    .arch i386
start386:
    movzwl %sp, %esp
    mov $0x3000, %ax
    call startupDosCall
    cmp $2, %al
    jb returnThroughPrefix
    ja checkMemory
    cmp $10, %ah                // 2.10 is the first version served
    jae checkMemory
    mov $VersionRefusal, %si
    call writeStartupText       // "Internal error" twice, one after the other
    call writeStartupText
    jmp exitRefused

// The block runs from the prefix to the segment at offset 02h; the program
// uses 64 KB of it at most. EDX: the byte past the part it uses. A segment at
// or below the prefix's, as a damaged loader may leave, is no room at all.
checkMemory:
    movw 0x02, %ax
    movw %cs, %bx
    subw %bx, %ax               // paragraphs in the block
    jbe refuseMemory
    movl $0x10000, %edx
    cmpw $0x1000, %ax
    jae 1f
    movzwl %ax, %edx
    shll $4, %edx
1:  cmpl $__memory_needed, %edx
    jae runInBlock

// Nothing is cleared, nothing taken: run-time error 14 as the report writes
// it, its location this refusal's own place (README: Departures).
refuseMemory:
    andl $-8, %esp              // as the compiled code has it at a call
    movw %cs, %ax
    movzwl %ax, %eax
    pushl $refuseMemory
    pushl %eax
    calll dosPlaceNoRoomLocation    // dosPlaceNoRoomLocation(segment, offset)
    movw $NoRoomReport, %si
    call writeStartupText
    jmp exitRefused

// The block is accepted: the stack at its top, the data cleared, the text
// space between them handed to the allocator, then the program. The compiled
// code keeps ESP a multiple of 8 at every call and counts on it at entry: so
// does each call here.
runInBlock:
    leal -8(%edx), %esp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    subl $4, %esp
    pushl %edx
    calll dosStart              // dosStart(the block's top)
    addl $8, %esp
    xorl %eax, %eax             // main(0, 0), its arguments in registers as
    xorl %edx, %edx             // the compiled code passes them: the tail
    calll main                  // comes from the prefix
    subl $4, %esp
    pushl %eax
    calll dosReturn

// The start-up's own stack, which the linker places at the image's very end,
// the bytes that the loader or an early interrupt may overwrite.
    .section .startup_stack, "aw", @progbits
    .balign 4
    .skip 256
startupStackTop:
