/* Shows a converted set through its header (pic.h, written with +header) on text background 0
 * in mode 0, as SHOW_TEXT of main.c does: the arrays are defined by the C files (or the assembly
 * stub of binary files) linked beside this one. An array the header gives an unpacked size is
 * BIOS-compressed: the BIOS call its first byte names unpacks it straight into video memory
 * (the tiles), palette RAM (the palette) or work RAM (the map, whose rows then go into screen
 * block 31). Build with -I <folder of the converted files> and -DTILE_BITS=4 or 8. */
#include "pic.h"

#define REG_DISPCNT (*(volatile unsigned short*)0x04000000)
#define REG_BG0CNT (*(volatile unsigned short*)0x04000008)
#define BG_PALETTE ((volatile unsigned short*)0x05000000)
#define VRAM ((volatile unsigned short*)0x06000000)
#define SCREEN_BLOCK31 ((volatile unsigned short*)0x0600F800)

#define DISPLAY_BG0 0x0100
#define BG_8BPP 0x0080
#define BG_SCREEN_BASE(n) ((n) << 8)

/* The BIOS calls (ARM state: the call number in bits 16-23): LZ77 and run-length written 16 bits
 * at a time, as video memory takes them; Huffman writes words. */
static __attribute__((unused)) void Unpack(const void* source, volatile void* destination) {
    register const void* r0 __asm__("r0") = source;
    register volatile void* r1 __asm__("r1") = destination;
    switch (*(const unsigned char*)source & 0xF0) {
        case 0x10:
            __asm__ volatile("swi 0x120000" : "+r"(r0), "+r"(r1) : : "r2", "r3", "memory");
            break;
        case 0x30:
            __asm__ volatile("swi 0x150000" : "+r"(r0), "+r"(r1) : : "r2", "r3", "memory");
            break;
        case 0x20:
            __asm__ volatile("swi 0x130000" : "+r"(r0), "+r"(r1) : : "r2", "r3", "memory");
            break;
    }
}

static __attribute__((unused)) void Copy(volatile unsigned short* to, const void* from, unsigned bytes) {
    const unsigned char* source = (const unsigned char*)from;
    for (unsigned i = 0; i + 1 < bytes; i += 2) {
        to[i / 2] = (unsigned short)(source[i] | source[i + 1] << 8);
    }
}

#ifdef PIC_MAP_UNPACKED_BYTES
static unsigned short map[PIC_MAP_UNPACKED_BYTES / 2] __attribute__((aligned(4)));
#endif

int main(void) {
#ifdef PIC_TILES_UNPACKED_BYTES
    Unpack(pic_tiles, VRAM);
#else
    Copy(VRAM, pic_tiles, PIC_TILES_BYTES);
#endif
#ifdef PIC_PALETTE_UNPACKED_BYTES
    Unpack(pic_palette, BG_PALETTE);
#else
    Copy(BG_PALETTE, pic_palette, PIC_PALETTE_BYTES);
#endif
#ifdef PIC_MAP_UNPACKED_BYTES
    Unpack(pic_map, map);
    const unsigned short* entries = map;
#else
    const unsigned short* entries = (const unsigned short*)pic_map;
#endif
    for (unsigned y = 0; y < PIC_MAP_HEIGHT && y < 32; ++y) {
        for (unsigned x = 0; x < PIC_MAP_WIDTH && x < 32; ++x) {
            SCREEN_BLOCK31[y * 32 + x] = entries[y * PIC_MAP_WIDTH + x];
        }
    }
    REG_BG0CNT = (TILE_BITS == 8 ? BG_8BPP : 0) | BG_SCREEN_BASE(31);
    REG_DISPCNT = DISPLAY_BG0; /* mode 0 */
    for (;;) {
    }
}
