; QEXIT.COM: ends the machine through QEMU's isa-debug-exit at port F4h.
        cpu 8086
        org 100h
        mov dx, 0F4h
        mov al, 0
        out dx, al
        int 20h
