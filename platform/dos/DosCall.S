// The one call into MS-DOS and the interrupt handlers the program installs, as
// MS-DOS and the processor enter them. The compiled code they call needs DS and
// ES on its segment, the top half of ESP clear and the direction flag clear.

#undef i386  // the preprocessor's, not the assembler's architecture name
    .code16
    .arch i386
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
