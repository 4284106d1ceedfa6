/* The example ROM: code and constant data (the converted art) stay in the cartridge, variables go
 * to the 32 KiB of work RAM inside the CPU. */
ENTRY(_start)

MEMORY {
    cartridge (rx) : ORIGIN = 0x08000000, LENGTH = 32M
    iwram (rwx)    : ORIGIN = 0x03000000, LENGTH = 32K
}

SECTIONS {
    .text : {
        KEEP(*(.header))
        *(.text .text.*)
        *(.rodata .rodata.*)
        . = ALIGN(4);
    } > cartridge

    .data : {
        __data_start = .;
        *(.data .data.*)
        . = ALIGN(4);
        __data_end = .;
    } > iwram AT > cartridge
    __data_load = LOADADDR(.data);

    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(4);
        __bss_end = .;
    } > iwram

    /DISCARD/ : { *(.ARM.exidx*) *(.ARM.attributes) *(.comment) }
}
