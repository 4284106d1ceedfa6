// Pixels in the console's layout: the values a GBA palette, tileset or bitmap holds for the
// in-memory pixels of a colour mode (element_files.h), and back. The template writers and
// readers pack with these; a writer that uses no template (raw binary data) can too.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The 15-bit colour of an entry with 5-bit components (red bits 0-4, green 5-9, blue 10-14,
// bit 15 set when the entry's alpha has bit 0 clear), and back to 5-bit components (alpha 0xFF,
// or 0 when bit 15 is set).
uint32_t PackColour15(uint32_t entry);
uint32_t UnpackColour15(uint32_t value);
// A 15-bit value as 8-bit components (each 5-bit value times 8, alpha 0xFF or 0).
uint32_t Colour15To32(uint32_t value);

// A palette's values: one 15-bit colour per entry.
std::vector<uint32_t> PackPaletteEntries(std::span<const uint32_t> entries);

// Values per 8x8 tile of a tileset in a colour mode: 32 in the 4-bit mode, else 64.
size_t TileValueCount(int colourMode);
// A tileset's values for `tiles8` 8x8 tiles of pixels: in the 4-bit mode two pixels a value,
// the left one in the low nibble; in the 15-bit mode the 15-bit colour; otherwise the pixel.
std::vector<uint32_t> PackTilesetPixels(int colourMode, std::span<const uint32_t> pixels,
                                        size_t tiles8);
// The pixels of a tileset's values, as many as `pixels` holds (within the values): in the
// 15-bit mode 8-bit components, or the 15-bit value itself with rawColours.
void UnpackTilesetValues(int colourMode, std::span<const uint32_t> values,
                         std::span<uint32_t> pixels, bool rawColours);

// A bitmap's values: one per pixel in every mode, the 15-bit colour in the 15-bit mode.
std::vector<uint32_t> PackBitmapPixels(int colourMode, std::span<const uint32_t> pixels);
// The pixels of a bitmap's values, as many as both hold: 15-bit values as for tilesets.
void UnpackBitmapValues(int colourMode, std::span<const uint32_t> values,
                        std::span<uint32_t> pixels, bool rawColours);
