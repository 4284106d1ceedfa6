/* Shows the converted art on background 0 in mode 0: the background picture at the top left,
 * the figure below it. Both images share bg.pal.c (the figure's banks follow the background's),
 * their tiles go one after the other into character block 0, and the figure's map entries are
 * moved past the background's tiles. The rest of the screen shows an empty tile. The headers
 * declare the arrays with their sizes; the C files are compiled and linked beside this one. */
#include "bg.h"
#include "fg.h"

#define REG_DISPCNT (*(volatile unsigned short*)0x04000000)
#define REG_BG0CNT (*(volatile unsigned short*)0x04000008)
#define BG_PALETTE ((volatile unsigned short*)0x05000000)
#define CHAR_BLOCK0 ((volatile unsigned short*)0x06000000)
#define SCREEN_BLOCK31 ((volatile unsigned short*)0x0600F800)

#define DISPLAY_BG0 0x0100
#define BG_SCREEN_BASE(n) ((n) << 8)
#define TILE_BYTES (BG_TILES_TILE_WIDTH * BG_TILES_TILE_HEIGHT * BG_TILES_DEPTH / 8)
#define FIGURE_ROW 6  /* first map row of the figure */

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

/* Video memory takes 16-bit writes only: the byte-wide tile data goes in two bytes at a time. */
static void CopyTiles(const unsigned char* tiles, unsigned bytes, unsigned firstTile) {
    volatile unsigned short* to = CHAR_BLOCK0 + firstTile * TILE_BYTES / 2;
    for (unsigned i = 0; i + 1 < bytes; i += 2) {
        to[i / 2] = (unsigned short)(tiles[i] | tiles[i + 1] << 8);
    }
}

int main(void) {
    const unsigned bgTiles = sizeof(bg_tiles) / TILE_BYTES;
    const unsigned fgTiles = sizeof(fg_tiles) / TILE_BYTES;
    const unsigned emptyTile = bgTiles + fgTiles; /* video memory starts cleared */
    CopyTiles((const unsigned char*)bg_tiles, sizeof(bg_tiles), 0);
    CopyTiles((const unsigned char*)fg_tiles, sizeof(fg_tiles), bgTiles);
    for (unsigned i = 0; i < COUNT(bg_palette); ++i) {
        BG_PALETTE[i] = bg_palette[i];
    }
    for (unsigned i = 0; i < 32 * 32; ++i) {
        SCREEN_BLOCK31[i] = (unsigned short)emptyTile;
    }
    for (unsigned y = 0; y < COUNT(bg_map); ++y) {
        for (unsigned x = 0; x < COUNT(bg_map[0]); ++x) {
            SCREEN_BLOCK31[y * 32 + x] = bg_map[y][x];
        }
    }
    /* Bits 0-9 of an entry are the tile number, bits 12-15 its palette bank. */
    for (unsigned y = 0; y < COUNT(fg_map); ++y) {
        for (unsigned x = 0; x < COUNT(fg_map[0]); ++x) {
            SCREEN_BLOCK31[(FIGURE_ROW + y) * 32 + x] = (unsigned short)(fg_map[y][x] + bgTiles);
        }
    }
    REG_BG0CNT = BG_SCREEN_BASE(31); /* 4 bits a pixel, character block 0 */
    REG_DISPCNT = DISPLAY_BG0;       /* mode 0 */
    for (;;) {
    }
}
