; BLOCK.COM: writes the paragraphs of its own memory block, from the prefix's
; word at 02h, as four hexadecimal digits and CR LF: how large a block the
; loader gave.
        cpu 8086
        org 100h
        mov ax, [2]
        mov bx, cs
        sub ax, bx
        mov di, digits
        mov cx, 4
.digit: push cx
        mov cl, 4
        rol ax, cl
        pop cx
        mov bx, ax
        and bx, 0Fh
        mov bl, [hex + bx]
        mov [di], bl
        inc di
        loop .digit
        mov dx, digits
        mov cx, 6
        mov bx, 1
        mov ah, 40h
        int 21h
        mov ax, 4C00h
        int 21h
hex:    db "0123456789ABCDEF"
digits: db "0000", 13, 10
