// The one call into MS-DOS and the interrupt handlers the program installs, as
// MS-DOS and the processor enter them. The compiled code they call needs DS,
// ES and SS on its segment, the top half of ESP clear and the direction flag
// clear; none of that is taken on trust from MS-DOS or a resident program.

#undef i386  // the preprocessor's, not the assembler's architecture name
    .code16
    .arch i386
    .text

// dosCall(DosRegisters* Block): INT 21h with AX, BX, CX, DX, SI, DI, DS and ES
// from the block; the registers and FLAGS that MS-DOS returns go back into it.
// Every 32-bit register of the caller is kept whole, ESP included, whatever
// MS-DOS or a resident program leaves in the upper halves, and so are DS, ES
// and BP; the direction flag comes back clear.
    .globl dosCall
dosCall:
    pushl %esp                  // POPAD does not put ESP back: popped last
    pushal
    pushw %ds
    pushw %es
    movw 44(%esp), %si          // the block: past the 40 bytes saved and the return address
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
    cld
    movzwl %sp, %esp            // SP is right; the upper half comes back at the end
    pushfw
    pushw %ds
    pushw %si
    movw %ss, %si               // the program's own segment
    movw %si, %ds
    movw 50(%esp), %si          // the block again, past the six bytes just pushed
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
    popl %esp
    retl

// Ctrl-C and Ctrl-Break: MS-DOS carries on with what it was doing.
    .globl breakEntry
breakEntry:
    iret

// Divide error: FLAGS, CS and IP on the stack, IP at the instruction that
// failed. It arises only in the program's own code, on its own stack. The
// report and the key prompt that follow need the keyboard, so interrupts go
// back on.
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
    andl $-8, %esp              // as the compiled code has it at a call; no way back
    pushl %ecx
    pushl %eax
    calll divideErrorTrap

// Critical error: AH, DI and the device header at BP:SI describe it; the
// answer goes back in AL. MS-DOS enters it on whatever stack was current when
// INT 21h was entered, which a resident program may have made its own, so it
// runs on a stack of the program's (its top a multiple of 8, and 48 bytes
// pushed before the call) and goes back to the one it came on. SS,
// SP, DS, ES, BX, CX and DX are kept, and every 32-bit register whole.
    .globl criticalErrorEntry
criticalErrorEntry:
    movl %esp, %cs:interruptedStack
    movw %ss, %cs:interruptedStack+4
    lssl %cs:CriticalErrorStack, %esp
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
    pushl %ecx
    pushl %edx
    pushl %eax
    calll criticalErrorAction
    addl $12, %esp
    movb %al, 32(%esp)          // AL of the saved EAX: the answer
    popw %es
    popw %ds
    popal
    lssl %cs:interruptedStack, %esp
    iret

    .bss
    .balign 4
// Where the critical-error handler runs: an offset and a segment, as LSS
// loads them; set at start-up.
    .globl CriticalErrorStack
CriticalErrorStack:
    .skip 6
// The stack the handler was entered on.
interruptedStack:
    .skip 6
