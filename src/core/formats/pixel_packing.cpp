/*
 * Converts between 32-bit pixels or palette entries and the values kept in GBA data. The packers
 * size their own results, while the unpackers fill the caller's span only as far as both sides
 * reach and leave any remaining pixels as they were.
 */
#include "formats/pixel_packing.h"

#include <algorithm>

#include "formats/gba_platform.h"

// Keeps the low 5 bits of each channel without scaling, so channels are expected in the range 0 to
// 31, and swaps red and blue. Bit 15 is the inverse of alpha's lowest bit: 0xFF1F0001 (red 31,
// blue 1, opaque) becomes 0x041F.
uint32_t PackColour15(uint32_t entry) {
    uint32_t blue = entry & 0xFF, green = (entry >> 8) & 0xFF, red = (entry >> 16) & 0xFF;
    uint32_t alpha = entry >> 24;
    return ((~alpha & 1) << 15) | ((blue & 31) << 10) | ((green & 31) << 5) | (red & 31);
}

// Reverses PackColour15 for channels of 0 to 31: 0x041F gives 0xFF1F0001 again. A set bit 15 gives
// alpha 0.
uint32_t UnpackColour15(uint32_t value) {
    uint32_t blue = (value >> 10) & 31, green = (value >> 5) & 31, red = value & 31;
    uint32_t alpha = (value & 0x8000) ? 0 : 0xFF;
    return blue | (green << 8) | (red << 16) | (alpha << 24);
}

// Multiplies each channel by 8, so 31 becomes 248 and 0x041F gives 0xFFF80008. The mask keeps
// alpha out of the shift. PackColour15 does not reverse this scaling.
uint32_t Colour15To32(uint32_t value) {
    uint32_t colour = UnpackColour15(value);
    return (colour & 0xFF000000u) | ((colour & 0x1F1F1Fu) << 3);
}

std::vector<uint32_t> PackPaletteEntries(std::span<const uint32_t> entries) {
    std::vector<uint32_t> values(entries.size());
    std::transform(entries.begin(), entries.end(), values.begin(), PackColour15);
    return values;
}

size_t TileValueCount(int colourMode) {
    return colourMode == GBA_MODE_4BIT ? 32 : 64;
}

// The pixels must cover 64 per 8x8 tile, which is not checked here: two tiles in 4-bit mode read
// 128 pixels and give 64 values.
std::vector<uint32_t> PackTilesetPixels(int colourMode, std::span<const uint32_t> pixels,
                                        size_t tiles8) {
    std::vector<uint32_t> values(tiles8 * TileValueCount(colourMode));
    if (colourMode == GBA_MODE_4BIT) {
        for (size_t k = 0; k < values.size(); ++k) {
            // The first pixel of a pair goes into the low half: pixels 3 and 10 give 0xA3.
            values[k] = ((pixels[2 * k + 1] & 15) << 4) | (pixels[2 * k] & 15);
        }
    } else if (colourMode == GBA_MODE_15BIT) {
        std::transform(pixels.begin(), pixels.begin() + std::ptrdiff_t(values.size()),
                       values.begin(), PackColour15);
    } else {
        std::copy_n(pixels.begin(), values.size(), values.begin());
    }
    return values;
}

void UnpackTilesetValues(int colourMode, std::span<const uint32_t> values,
                         std::span<uint32_t> pixels, bool rawColours) {
    if (colourMode == GBA_MODE_4BIT) {
        // Whole pairs only: with room for 5 pixels, two values are unpacked and the fifth pixel is
        // left alone.
        const size_t pairs = std::min(values.size(), pixels.size() / 2);
        for (size_t k = 0; k < pairs; ++k) {
            pixels[2 * k] = values[k] & 15;
            pixels[2 * k + 1] = (values[k] >> 4) & 15;
        }
        return;
    }
    const size_t count = std::min(values.size(), pixels.size());
    // With rawColours the 15-bit values are copied undecoded.
    if (colourMode == GBA_MODE_15BIT && !rawColours) {
        std::transform(values.begin(), values.begin() + std::ptrdiff_t(count), pixels.begin(),
                       Colour15To32);
    } else {
        std::copy_n(values.begin(), count, pixels.begin());
    }
}

// Gives one value per pixel in every mode; unlike tilesets, 4-bit pixels are not paired.
std::vector<uint32_t> PackBitmapPixels(int colourMode, std::span<const uint32_t> pixels) {
    std::vector<uint32_t> values(pixels.begin(), pixels.end());
    if (colourMode == GBA_MODE_15BIT) {
        std::transform(values.begin(), values.end(), values.begin(), PackColour15);
    }
    return values;
}

void UnpackBitmapValues(int colourMode, std::span<const uint32_t> values,
                        std::span<uint32_t> pixels, bool rawColours) {
    // The shorter side sets the count, so a short file leaves the remaining pixels unchanged.
    const size_t count = std::min(values.size(), pixels.size());
    if (colourMode == GBA_MODE_15BIT && !rawColours) {
        std::transform(values.begin(), values.begin() + std::ptrdiff_t(count), pixels.begin(),
                       Colour15To32);
    } else {
        std::copy_n(values.begin(), count, pixels.begin());
    }
}
