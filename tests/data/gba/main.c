/* Shows a converted picture on background 0 in mode 0: its palette in background palette RAM,
 * its tiles in character block 0 and its map at the top left of screen block 31.
 * Build with -I <folder of pic.pal.c, pic.til.c, pic.map.c> and -DTILE_BITS=4 or 8. */
#include "pic.pal.c"
#include "pic.til.c"
#include "pic.map.c"

#define REG_DISPCNT (*(volatile unsigned short*)0x04000000)
#define REG_BG0CNT (*(volatile unsigned short*)0x04000008)
#define BG_PALETTE ((volatile unsigned short*)0x05000000)
#define CHAR_BLOCK0 ((volatile unsigned short*)0x06000000)
#define SCREEN_BLOCK31 ((volatile unsigned short*)0x0600F800)

#define DISPLAY_BG0 0x0100
#define BG_8BPP 0x0080
#define BG_SCREEN_BASE(n) ((n) << 8)

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

int main(void) {
    /* Video memory takes 16-bit writes only: the byte-wide tile data goes in two at a time. */
    const unsigned char* tiles = (const unsigned char*)pic_tiles;
    for (unsigned i = 0; i + 1 < sizeof(pic_tiles); i += 2) {
        CHAR_BLOCK0[i / 2] = (unsigned short)(tiles[i] | tiles[i + 1] << 8);
    }
    for (unsigned i = 0; i < COUNT(pic_palette); ++i) {
        BG_PALETTE[i] = pic_palette[i];
    }
    for (unsigned y = 0; y < COUNT(pic_map); ++y) {
        for (unsigned x = 0; x < COUNT(pic_map[0]); ++x) {
            SCREEN_BLOCK31[y * 32 + x] = pic_map[y][x];
        }
    }
    REG_BG0CNT = (TILE_BITS == 8 ? BG_8BPP : 0) | BG_SCREEN_BASE(31);
    REG_DISPCNT = DISPLAY_BG0; /* mode 0 */
    for (;;) {
    }
}
