// The entry of KALENDO.COM and its interrupt handlers. MS-DOS starts a .COM
// image at offset 100h with CS, DS, ES and SS all on the program segment
// prefix; the compiled code keeps them so and needs the top half of ESP clear.

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movzwl %sp, %esp            // the stack MS-DOS gave, at the top of the memory it gave
    movw $__bss_start, %di      // the data that starts at zero
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    calll dosStart
    pushl $0                    // main(0, 0): the tail comes from the prefix
    pushl $0
    calll main
    pushl %eax
    calll dosReturn

    .text

// Ctrl-C and Ctrl-Break: MS-DOS carries on with what it was doing.
    .globl breakEntry
breakEntry:
    iret

// Divide error: FLAGS, CS and IP on the stack, IP at the instruction that failed.
    .globl divideErrorEntry
divideErrorEntry:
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
// answer goes back in AL. SS, SP, DS, ES, BX, CX and DX are kept.
    .globl criticalErrorEntry
criticalErrorEntry:
    pushw %bx
    pushw %cx
    pushw %dx
    pushw %si
    pushw %di
    pushw %bp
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
    popw %es
    popw %ds
    popw %bp
    popw %di
    popw %si
    popw %dx
    popw %cx
    popw %bx
    iret
