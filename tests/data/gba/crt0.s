@ Start-up code of the display test ROM: the cartridge header, then a stack, the initialised
@ data copied to work RAM, the zeroed data cleared, and main.
    .section .header, "ax"
    .arm
    .global _start
_start:
    b       reset                   @ the console jumps to the first word of the cartridge
    .fill   156, 1, 0               @ logo: an emulator without the real boot program skips it
    .fill   18, 1, 0                @ title, game code, maker code
    .byte   0x96                    @ fixed value the header must hold
    .fill   10, 1, 0                @ unit code, device type, reserved, version
    .byte   0x51                    @ header complement check of the bytes above
    .fill   2, 1, 0

    .text
    .arm
reset:
    ldr     sp, =0x03007F00
    ldr     r0, =__data_load
    ldr     r1, =__data_start
    ldr     r2, =__data_end
1:  cmp     r1, r2
    ldrlo   r3, [r0], #4
    strlo   r3, [r1], #4
    blo     1b
    ldr     r1, =__bss_start
    ldr     r2, =__bss_end
    mov     r3, #0
2:  cmp     r1, r2
    strlo   r3, [r1], #4
    blo     2b
    ldr     r0, =main
    mov     lr, pc
    bx      r0
3:  b       3b
