/* KALENDO.COM: one flat image loaded at offset 100h of its segment, code,
   constants and data in that order; the zeroed data follows, outside the file,
   then the text space, then the stack at the top of the block. A section
   placed nowhere here is an error of the link (--orphan-handling=error). */
ENTRY(_start)
SECTIONS
{
    . = 0x100;
    .text : { KEEP(*(.text.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    /* The start-up's stack last: in a block barely larger than the image, the
       loader's frame below the stack it hands over, or an interrupt taken in
       the first instructions, lands on these bytes, which nothing needs. */
    .startup_stack : {
        __startup_stack_start = .;
        KEEP(*(.startup_stack))
        __startup_stack_end = .;
    }
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }
    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array*) *(.dtors*)
        *(.symtab) *(.strtab) *(.shstrtab) *(.debug*) *(.group)
        *(.rel.*) *(.got) *(.got.*) *(.igot*) *(.iplt) *(.plt*) *(.dynamic) *(.interp)
    }
}
/* The text space starts after the data, aligned as operator new hands it out;
   the stack keeps __stack_reserve bytes below the top of the block (a run
   needs about a kilobyte of them). Start-up refuses a block that cannot hold
   the data, the stack and __text_space_minimum bytes of text space. */
__text_space_start = ALIGN(__bss_end, 16);
__stack_reserve = 0x1000;
__text_space_minimum = 0x400;
__memory_needed = __text_space_start + __text_space_minimum + __stack_reserve;

/* Nothing may need running before main, and the image stays below 32 KiB. */
ASSERT(SIZEOF(.init_array) == 0, "a global object needs a constructor")
ASSERT(__image_end - 0x100 < 32768, "the image is 32 KiB or more")
ASSERT(__memory_needed <= 0x10000, "the data, a stack and the text space do not fit 64 KB")
