@ Start-up code of the example ROM. The console starts the cartridge at its first word, which
@ jumps over the header; then the stack is set, initialised data is copied from the cartridge to
@ work RAM, zeroed data is cleared, and main runs.
    .section .header, "ax"
    .arm
    .global _start
_start:
    b       start
    .fill   156, 1, 0               @ Nintendo logo: emulators that skip the boot program ignore it
    .fill   12, 1, 0                @ game title
    .fill   4, 1, 0                 @ game code
    .fill   2, 1, 0                 @ maker code
    .byte   0x96                    @ fixed value
    .byte   0                       @ main unit code
    .byte   0                       @ device type
    .fill   7, 1, 0                 @ reserved
    .byte   0                       @ software version
    .byte   0x51                    @ complement check of header bytes 0xA0 to 0xBC, all zero but 0x96
    .fill   2, 1, 0                 @ reserved

    .text
    .arm
start:
    ldr     sp, =0x03007F00         @ top of work RAM below the reserved area
    ldr     r0, =__data_load
    ldr     r1, =__data_start
    ldr     r2, =__data_end
copy:
    cmp     r1, r2
    ldrlo   r3, [r0], #4
    strlo   r3, [r1], #4
    blo     copy
    ldr     r1, =__bss_start
    ldr     r2, =__bss_end
    mov     r3, #0
clear:
    cmp     r1, r2
    strlo   r3, [r1], #4
    blo     clear
    ldr     r0, =main
    mov     lr, pc
    bx      r0
halt:
    b       halt
