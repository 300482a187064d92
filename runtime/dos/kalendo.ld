/* KALENDO.COM: one flat image loaded at offset 100h of its segment, code,
   constants and data in that order; the zeroed data follows, outside the file. */
OUTPUT_FORMAT(binary)
ENTRY(_start)
SECTIONS
{
    . = 0x100;
    .text : { KEEP(*(.text.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array*) *(.dtors*) }
}
/* Nothing may need running before main, and the image stays below 32 KiB with
   room left above its data for the stack. */
ASSERT(SIZEOF(.init_array) == 0, "a global object needs a constructor")
ASSERT(__image_end - 0x100 < 32768, "the image is 32 KiB or more")
ASSERT(__bss_end < 0xC000, "no room is left for the stack")
