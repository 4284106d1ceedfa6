/* Shows converted data on the console, as chosen by SHOW:
 *   SHOW_TEXT (0): a tile map on text background 0 in mode 0, its palette in background palette
 *     RAM, its tiles in character block 0 and its map at the top left of screen block 31
 *     (TILE_BITS 4 or 8; TILE_SIZE 16 cuts each 16 x 16 tile into its four 8 x 8 tiles);
 *   SHOW_ROTATION (1): an 8-bit map on rotation background 2 in mode 1 (128 x 128 pixels);
 *   SHOW_BITMAP15 (2): a 15-bit bitmap in mode 3;
 *   SHOW_BITMAP8 (3): an 8-bit bitmap with its palette in mode 4.
 * Build with -I <folder of the converted files> and the -D values above. */
#define SHOW_TEXT 0
#define SHOW_ROTATION 1
#define SHOW_BITMAP15 2
#define SHOW_BITMAP8 3

#ifndef SHOW
#define SHOW SHOW_TEXT
#endif
#ifndef TILE_SIZE
#define TILE_SIZE 8
#endif

#if SHOW != SHOW_BITMAP15
#include "pic.pal.c"
#endif
#if SHOW == SHOW_TEXT || SHOW == SHOW_ROTATION
#include "pic.til.c"
#include "pic.map.c"
#else
#include "pic.bmp.c"
#endif

#define REG_DISPCNT (*(volatile unsigned short*)0x04000000)
#define REG_BG0CNT (*(volatile unsigned short*)0x04000008)
#define REG_BG2CNT (*(volatile unsigned short*)0x0400000C)
#define REG_BG2PA (*(volatile unsigned short*)0x04000020)
#define REG_BG2PB (*(volatile unsigned short*)0x04000022)
#define REG_BG2PC (*(volatile unsigned short*)0x04000024)
#define REG_BG2PD (*(volatile unsigned short*)0x04000026)
#define REG_BG2X (*(volatile unsigned int*)0x04000028)
#define REG_BG2Y (*(volatile unsigned int*)0x0400002C)
#define BG_PALETTE ((volatile unsigned short*)0x05000000)
#define VRAM ((volatile unsigned short*)0x06000000)
#define SCREEN_BLOCK31 ((volatile unsigned short*)0x0600F800)

#define DISPLAY_BG0 0x0100
#define DISPLAY_BG2 0x0400
#define BG_8BPP 0x0080
#define BG_SCREEN_BASE(n) ((n) << 8)

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

#if SHOW != SHOW_BITMAP15
/* Video memory takes 16-bit writes only: byte-wide data goes in two at a time. */
static void CopyBytes(volatile unsigned short* to, const unsigned char* from, unsigned count) {
    for (unsigned i = 0; i + 1 < count; i += 2) {
        to[i / 2] = (unsigned short)(from[i] | from[i + 1] << 8);
    }
}

static void CopyPalette(void) {
    for (unsigned i = 0; i < COUNT(pic_palette); ++i) {
        BG_PALETTE[i] = pic_palette[i];
    }
}
#endif

#if SHOW == SHOW_TEXT
/* Entry of 8 x 8 cell (x, y): a 16 x 16 tile is its four 8 x 8 tiles in row order, placed in
 * mirrored order when the entry mirrors it. */
static unsigned short CellEntry(unsigned x, unsigned y) {
    unsigned short entry = pic_map[y / (TILE_SIZE / 8)][x / (TILE_SIZE / 8)];
    if (TILE_SIZE == 8) {
        return entry;
    }
    unsigned sx = x % 2, sy = y % 2;
    if (entry & 0x400) {
        sx = 1 - sx;
    }
    if (entry & 0x800) {
        sy = 1 - sy;
    }
    return (unsigned short)((entry & 0xFC00) | (((entry & 0x3FF) * 4 + sy * 2 + sx) & 0x3FF));
}

int main(void) {
    CopyBytes(VRAM, (const unsigned char*)pic_tiles, sizeof(pic_tiles));
    CopyPalette();
    unsigned columns = COUNT(pic_map[0]) * (TILE_SIZE / 8), rows = COUNT(pic_map) * (TILE_SIZE / 8);
    for (unsigned y = 0; y < rows && y < 32; ++y) {
        for (unsigned x = 0; x < columns && x < 32; ++x) {
            SCREEN_BLOCK31[y * 32 + x] = CellEntry(x, y);
        }
    }
    REG_BG0CNT = (TILE_BITS == 8 ? BG_8BPP : 0) | BG_SCREEN_BASE(31);
    REG_DISPCNT = DISPLAY_BG0; /* mode 0 */
    for (;;) {
    }
}
#elif SHOW == SHOW_ROTATION
/* A 16 x 16 map of one byte per entry, the converted map at its top left. */
static unsigned char rotationMap[16 * 16];

int main(void) {
    CopyBytes(VRAM, (const unsigned char*)pic_tiles, sizeof(pic_tiles));
    CopyPalette();
    for (unsigned y = 0; y < COUNT(pic_map) && y < 16; ++y) {
        for (unsigned x = 0; x < COUNT(pic_map[0]) && x < 16; ++x) {
            rotationMap[y * 16 + x] = pic_map[y][x];
        }
    }
    CopyBytes(SCREEN_BLOCK31, rotationMap, sizeof(rotationMap));
    REG_BG2PA = 0x100;
    REG_BG2PB = 0;
    REG_BG2PC = 0;
    REG_BG2PD = 0x100;
    REG_BG2X = 0;
    REG_BG2Y = 0;
    REG_BG2CNT = BG_SCREEN_BASE(31); /* size 0: 128 x 128 pixels, always 8 bits a pixel */
    REG_DISPCNT = 1 | DISPLAY_BG2;   /* mode 1 */
    for (;;) {
    }
}
#else
int main(void) {
    unsigned rows = COUNT(pic_bitmap8), columns = COUNT(pic_bitmap8[0]);
#if SHOW == SHOW_BITMAP15
    for (unsigned y = 0; y < rows && y < 160; ++y) {
        for (unsigned x = 0; x < columns && x < 240; ++x) {
            VRAM[y * 240 + x] = pic_bitmap8[y][x];
        }
    }
    REG_DISPCNT = 3 | DISPLAY_BG2; /* mode 3 */
#else
    CopyPalette();
    for (unsigned y = 0; y < rows && y < 160; ++y) {
        CopyBytes(VRAM + y * 120, (const unsigned char*)pic_bitmap8[y], columns < 240 ? columns : 240);
    }
    REG_DISPCNT = 4 | DISPLAY_BG2; /* mode 4 */
#endif
    for (;;) {
    }
}
#endif
