// The tile blitter: copies a w x h rectangle of tile entries (row-major, w entries a row) into
// the DrawTarget at (x, y) (top-down coordinates, origin added, cut at the clip; the source
// pixels of the part cut away are skipped, so a clipped tile shows exactly its visible part).
//
// Entries are palette indexes (TileEntries::Indexed: the pixel is palette[entry AND indexMask])
// or colours (TileEntries::Direct: the entry is the pixel word 0xAARRGGBB; palette and mask are
// not used). hflip writes each source row from right to left, vflip writes the source rows from
// bottom to top. alpha 256 or more copies whole pixel words; below, blue, green and red become
// (s x alpha + dst x (255 - alpha)) >> 8 and the destination's fourth byte stays (a negative
// alpha counts as 0).
//
// An indexed blit needs a palette that holds indexMask + 1 entries; with a shorter one nothing
// is drawn, so a bad mask never reads past the palette.
#pragma once

#include <cstdint>
#include <span>

enum class TileEntries { Indexed, Direct };

// Draws every entry of the rectangle.
void BlitTile(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
              std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
              int32_t alpha, TileEntries entries);
// Skips an entry that is 0 (indexed, tested before the mask) or whose top byte is 0 (direct,
// an entry at or below 0x00FFFFFF): those show what was there.
void BlitTileKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
                   std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
                   int32_t alpha, TileEntries entries);
// The same two with the entry kind of the current colour mode (indexed when it has a palette).
void BlitTile(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
              std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
              int32_t alpha);
void BlitTileKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
                   std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
                   int32_t alpha);

// Keyed, no flips, no mask: indexed entries give palette[entry] (0 and entries past the end of
// the palette are skipped); direct entries with a zero top byte are skipped.
void BlitImageKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
                    std::span<const uint32_t> palette, int32_t alpha, TileEntries entries);
void BlitImageKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
                    std::span<const uint32_t> palette, int32_t alpha);

// The entry kind of the current colour mode.
TileEntries CurrentTileEntries();

// Processors with AVX2 draw eight pixels a step; false keeps the baseline loops (the tests draw
// both ways). Returns the previous choice. The pictures are the same either way.
bool UseWideTileLoops(bool allowed);
