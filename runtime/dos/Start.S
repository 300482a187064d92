// The entry of KALENDO.COM, its one call into MS-DOS and its interrupt
// handlers. MS-DOS starts a .COM image at offset 100h with CS, DS, ES and SS
// all on the program segment prefix; the compiled code keeps them so and needs
// the top half of ESP clear and the direction flag clear.
//
// Start-up, before any compiled code runs: the processor (in 8086 code), the
// MS-DOS version, the memory block. Each refusal runs on a stack in the
// prefix's command-tail area, so that even a block that holds no more than the
// image is never written past its end.

#undef i386  // the preprocessor's, not the assembler's architecture name
    .code16
    // The command-tail area of the prefix, 80h to FFh: free once the program
    // refuses to run, and always inside its block.
    .equ RefusalStack, 0x100

    .arch i8086
    .section .text.start, "ax"
    .globl _start
_start:
    cld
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
    mov $RefusalStack, %sp
    mov $0x3000, %ax
    int $0x21
    cmp $2, %al
    jb returnThroughPrefix
    mov $ProcessorRefusal, %si
    call writeStartupText
    jmp exitRefused

returnThroughPrefix:
    xor %ax, %ax
    jmp *%ax                    // INT 20h at offset 0 of the prefix

// Writes a start-up text (a length word, then its bytes) at SI through handle 1.
writeStartupText:
    mov (%si), %cx
    lea 2(%si), %dx
    mov $1, %bx
    mov $0x4000, %ax
    int $0x21
    ret

exitRefused:
    mov $0x4CFF, %ax
    int $0x21

    .arch i386
start386:
    movzwl %sp, %esp
    mov $0x3000, %ax
    int $0x21
    cmp $2, %al
    jb returnThroughPrefix
    ja checkMemory
    cmp $10, %ah                // 2.10 is the first version served
    jae checkMemory
    mov $RefusalStack, %sp
    mov $VersionRefusal, %si
    call writeStartupText       // "Internal error" twice, one after the other
    call writeStartupText
    jmp exitRefused

// The block runs from the prefix to the segment at offset 02h; the program
// uses 64 KB of it at most. EDX: the byte past the part it uses.
checkMemory:
    movw 0x02, %ax
    movw %cs, %bx
    subw %bx, %ax               // paragraphs in the block
    movl $0x10000, %edx
    cmpw $0x1000, %ax
    jae 1f
    movzwl %ax, %edx
    shll $4, %edx
1:  cmpl $__memory_needed, %edx
    jae startProgram
    mov $RefusalStack, %sp

// Nothing is cleared, nothing taken: run-time error 14 as the report writes
// it, its location this refusal's own place.
refuseMemory:
    movw $NoRoomReport, %si
    movw (%si), %bx
    leaw 2-11(%bx,%si), %di     // the location's first digit: before ":OOOO" and CR LF
    movw %cs, %ax
    call putHex
    incw %di                    // past the colon
    movw $refuseMemory, %ax
    call putHex
    call writeStartupText
    jmp exitRefused

// Four upper-case hexadecimal digits of AX at DI, DI moved past them.
putHex:
    movw $4, %cx
2:  rolw $4, %ax                // the highest digit left comes down
    movw %ax, %bx
    andw $0x000F, %bx
    movb hexDigits(%bx), %bl
    movb %bl, (%di)
    incw %di
    loop 2b
    ret

// The stack at the top of the block, the data cleared, the text space between
// them handed to the allocator, then the program.
startProgram:
    leal -2(%edx), %esp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    pushl %edx
    calll dosStart              // dosStart(the block's top)
    addl $4, %esp
    pushl $0                    // main(0, 0): the tail comes from the prefix
    pushl $0
    calll main
    pushl %eax
    calll dosReturn

    .section .rodata
hexDigits:
    .ascii "0123456789ABCDEF"

    .text

// dosCall(DosRegisters* Block): INT 21h with AX, BX, CX, DX, SI, DI, DS and ES
// from the block; the registers and FLAGS that MS-DOS returns go back into it.
// Every 32-bit register of the caller is kept whole, whatever MS-DOS or a
// resident program leaves in the upper halves, and so are DS, ES and BP.
    .globl dosCall
dosCall:
    pushal
    pushw %ds
    pushw %es
    movw 40(%esp), %si          // the block: past the 36 bytes saved and the return address
    movw 14(%si), %es
    movw 0(%si), %ax
    movw 2(%si), %bx
    movw 4(%si), %cx
    movw 6(%si), %dx
    movw 10(%si), %di
    pushw 12(%si)               // DS and SI come last
    movw 8(%si), %si
    popw %ds
    int $0x21
    pushfw
    pushw %ds
    pushw %si
    movw %ss, %si               // the program's own segment
    movw %si, %ds
    movw 46(%esp), %si          // the block again, past the six bytes just pushed
    popw 8(%si)
    popw 12(%si)
    popw 16(%si)
    movw %ax, 0(%si)
    movw %bx, 2(%si)
    movw %cx, 4(%si)
    movw %dx, 6(%si)
    movw %di, 10(%si)
    movw %es, 14(%si)
    popw %es
    popw %ds
    popal
    retl

// Ctrl-C and Ctrl-Break: MS-DOS carries on with what it was doing.
    .globl breakEntry
breakEntry:
    iret

// Divide error: FLAGS, CS and IP on the stack, IP at the instruction that
// failed. The report and the key prompt that follow need the keyboard, so
// interrupts go back on.
    .globl divideErrorEntry
divideErrorEntry:
    cld
    sti
    movw %sp, %bp
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movzwl 0(%bp), %ecx         // IP
    movzwl 2(%bp), %eax         // CS
    movzwl %sp, %esp
    pushl %ecx
    pushl %eax
    calll divideErrorTrap

// Critical error: AH, DI and the device header at BP:SI describe it; the
// answer goes back in AL. SS, SP, DS, ES, BX, CX and DX are kept, and every
// 32-bit register whole.
    .globl criticalErrorEntry
criticalErrorEntry:
    cld
    pushal
    pushw %ds
    pushw %es
    movw %bp, %es
    movzwl %es:4(%si), %ecx     // the device's attribute word
    movzwl %di, %edx
    movzwl %ax, %eax
    movw %cs, %bx
    movw %bx, %ds
    movw %bx, %es
    movzwl %sp, %esp
    pushl %ecx
    pushl %edx
    pushl %eax
    calll criticalErrorAction
    addl $12, %esp
    movb %al, 32(%esp)          // AL of the saved EAX: the answer
    popw %es
    popw %ds
    popal
    iret
