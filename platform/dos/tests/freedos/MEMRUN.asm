; MEMRUN.COM: runs a program through EXEC (4B00h) in a memory block of the
; size asked, then checks the memory chain. Its tail:
;     [C]XXXX PATH [TAIL]
; XXXX is the block in paragraphs (hexadecimal, upper case), 0000 for memory
; as it stands; C types a Ctrl-C into the keyboard just before the run. It
; ends with the program's exit status, which it also writes to handle 1 after
; the program's output, as "=" and two hexadecimal digits, so that a batch
; file need not ask for it; before them "!MCB" when the chain is broken after
; the run. When EXEC fails it writes "!EXEC" and ends with status 254.
        cpu 8086
        org 100h

start:
        mov sp, stackTop
        mov bx, (imageEnd - start + 100h + 15) / 16
        mov ah, 4Ah                     ; keep only what this program needs
        int 21h

        mov si, 81h
        call skipBlanks
        cmp byte [si], 'C'
        jne .size
        mov byte [typeControlC], 1
        inc si
.size:  call readHex
        mov [paragraphs], dx
        call skipBlanks
        mov [pathStart], si
.path:  lodsb                           ; the path ends at a blank or the CR
        cmp al, ' '
        ja .path
        dec si
        mov bx, si                      ; the path's end
        mov di, childTail + 1
        xor cx, cx
.tail:  lodsb                           ; the child's tail: the rest, its blank first
        cmp al, 0Dh
        je .tailDone
        stosb
        inc cx
        jmp .tail
.tailDone:
        mov al, 0Dh
        stosb
        mov [childTail], cl
        mov byte [bx], 0

        cmp word [paragraphs], 0
        je run
        mov ax, 5801h                   ; first fit, so that the copy of the
        xor bx, bx                      ; environment takes the hole below
        int 21h
        mov ah, 48h                     ; the hole
        mov bx, 80h
        int 21h
        jc failed
        mov [hole], ax
        mov ah, 48h                     ; all the rest, then all of it but N
        mov bx, 0FFFFh
        int 21h
        mov cx, bx
        mov ah, 48h
        int 21h
        jc failed
        mov es, ax
        mov bx, cx
        sub bx, [paragraphs]
        jb failed
        sub bx, 1
        jb failed
        mov ah, 4Ah
        int 21h
        jc failed
        mov es, [hole]
        mov ah, 49h
        int 21h

run:    mov ax, cs
        mov [tailSegment], ax
        mov [fcb1Segment], ax
        mov [fcb2Segment], ax
        mov es, ax
        cmp byte [typeControlC], 0
        je .exec
        mov ah, 05h                     ; Ctrl-C into the BIOS keyboard buffer
        mov cx, 2E03h
        int 16h
.exec:  mov [savedSp], sp
        mov dx, [pathStart]
        mov bx, parameters
        mov ax, 4B00h
        int 21h
        cli
        mov bx, cs
        mov ss, bx
        mov sp, [cs:savedSp]
        sti
        mov ds, bx
        mov es, bx
        jc failed
        mov ah, 4Dh
        int 21h
        mov [status], al
        call checkChain
        mov al, [status]
        mov bx, hexDigits
        mov ah, al
        and al, 0Fh
        xlat
        mov [statusText + 2], al
        mov al, ah
        mov cl, 4
        shr al, cl
        xlat
        mov [statusText + 1], al
        mov dx, statusText
        mov cx, 3
        call write
        mov al, [status]
        mov ah, 4Ch
        int 21h

failed: mov dx, execText
        mov cx, execTextEnd - execText
        call write
        mov ax, 4CFEh
        int 21h

; Walks the memory chain from the first block to the last ('Z').
checkChain:
        mov ah, 52h
        int 21h
        mov ax, [es:bx-2]
        mov cx, 4096
.next:  mov es, ax
        cmp byte [es:0], 'Z'
        je .done
        cmp byte [es:0], 'M'
        jne .broken
        add ax, [es:3]
        inc ax
        loop .next
.broken:
        push cs
        pop es
        mov dx, chainText
        mov cx, chainTextEnd - chainText
        jmp write
.done:  push cs
        pop es
        ret

write:  mov bx, 1
        mov ah, 40h
        int 21h
        ret

skipBlanks:
        cmp byte [si], ' '
        jne .done
        inc si
        jmp skipBlanks
.done:  ret

; Four hexadecimal digits at SI into DX.
readHex:
        xor dx, dx
        mov cx, 4
.digit: lodsb
        sub al, '0'
        cmp al, 9
        jbe .add
        sub al, 'A' - '0' - 10
.add:   push cx
        mov cl, 4
        shl dx, cl
        pop cx
        or dl, al
        loop .digit
        ret

hexDigits:      db "0123456789ABCDEF"
statusText:     db "=00"
execText:       db "!EXEC"
execTextEnd:
chainText:      db "!MCB"
chainTextEnd:

parameters:     dw 0                    ; the environment: a copy of this one's
                dw childTail
tailSegment:    dw 0
                dw 5Ch
fcb1Segment:    dw 0
                dw 6Ch
fcb2Segment:    dw 0

typeControlC:   db 0
status:         db 0
paragraphs:     dw 0
pathStart:      dw 0
hole:           dw 0
savedSp:        dw 0
childTail:      times 130 db 0
                times 256 db 0
stackTop:
imageEnd:
