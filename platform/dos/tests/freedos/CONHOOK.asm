; CONHOOK.COM: stays resident and copies every character written through the
; BIOS teletype (INT 10h, AH=0Eh) to port E9h, QEMU's debug console, so that
; the console's bytes can be read outside the machine.
        cpu 8086
        org 100h

start:  jmp install

previous:       dd 0

teletype:
        cmp ah, 0Eh
        jne .chain
        out 0E9h, al
.chain: jmp far [cs:previous]

install:
        mov ax, 3510h
        int 21h
        mov [previous], bx
        mov [previous + 2], es
        mov ax, 2510h
        mov dx, teletype
        int 21h
        mov dx, (install - start + 100h + 15) / 16
        mov ax, 3100h
        int 21h
