/*
 * Maps a picture onto its palette ranges row by row, carrying the rounding error of each inexact
 * pixel to its neighbours through two row buffers that swap roles on every row. PaletteLookup
 * picks the entries, while out collects them together with the colour each pixel was aiming for.
 * Pixel colours are held in 16ths of a level and stored errors in 256ths, so the weights apply in
 * whole numbers.
 */
#include "convert/palette_reduction/floyd_steinberg.h"

#include <cmath>

#include "convert/palette_reduction/dither_levels.h"

using namespace dither_levels;

void DitherFloydSteinberg(const DitherPicture& picture, PaletteLookup& lookup,
                          std::span<const PaletteRange> ranges, double strength,
                          DitheredPicture& out) {
    const std::span<const uint32_t> palette = lookup.palette();
    const int32_t high16 = HighestLevel(picture, palette, ranges) * 16;
    const int32_t strength256 = int32_t(std::lround(strength * 256));
    // Two rows of error (red, green, blue per pixel, in 256ths of a level) with one spare pixel
    // at each end.
    const size_t rowLength = (size_t(picture.width) + 2) * 3;
    std::vector<int32_t> current(rowLength, 0), below(rowLength, 0);
    for (int32_t y = 0; y < picture.height; ++y) {
        // What the last row gathered in below becomes this row's incoming error; the buffer
        // already used up must be cleared before it collects for the next row.
        std::swap(current, below);
        std::fill(below.begin(), below.end(), 0);
        const bool leftToRight = y % 2 == 0;
        const int32_t step = leftToRight ? 1 : -1;
        const uint32_t* colours = picture.colours + size_t(y) * picture.stride;
        const uint8_t* rangeOf =
            picture.rangeOf != nullptr ? picture.rangeOf + size_t(y) * picture.stride : nullptr;
        int32_t* entries = out.entries.data() + size_t(y) * size_t(picture.width);
        for (int32_t i = 0; i < picture.width; ++i) {
            const int32_t x = leftToRight ? i : picture.width - 1 - i;
            const uint32_t word = colours[x];
            if (IsTransparent(word)) {
                continue;
            }
            const size_t range = rangeOf != nullptr ? rangeOf[x] : 0;
            int32_t wanted16[3];
            const int32_t exact = lookup.Exact(range, word);
            // An exact match ignores the error waiting for this pixel and passes none on, so areas
            // already in palette colours stay free of noise.
            if (exact >= 0) {
                entries[x] = exact;
                SixteenthsOf(word, wanted16);
                AddTarget(out, exact, wanted16);
                continue;
            }
            // Slot of pixel x is x + 1; ahead and behind follow the direction of the row.
            const size_t here = (size_t(x) + 1) * 3;
            const size_t ahead = size_t(int64_t(here) + 3 * step);
            const size_t behind = size_t(int64_t(here) - 3 * step);
            for (int c = 0; c < 3; ++c) {
                // Clamping keeps piled-up error from asking for a level the palette cannot reach.
                // A channel of 10 with 48 waiting gives 160 + 3 = 163.
                wanted16[c] = std::clamp(
                    Channel(word, kShifts[c]) * 16 + RoundedShift4(current[here + size_t(c)]), 0,
                    high16);
            }
            const int32_t entry = lookup.Nearest(range, WordOf(wanted16, word));
            // Without an entry the pixel's output stays as it was and its error ends here.
            if (entry < 0) {
                continue;
            }
            entries[x] = entry;
            AddTarget(out, entry, wanted16);
            const uint32_t chosen = palette[size_t(entry)];
            for (int c = 0; c < 3; ++c) {
                const int32_t error16 =
                    Scaled(wanted16[c] - Channel(chosen, kShifts[c]) * 16, strength256);
                // The weights add up to 16, which turns 16ths into 256ths: an error16 of 19
                // spreads as 133, 57, 95 and 19, together 304 = 19 * 16.
                current[ahead + size_t(c)] += error16 * 7;
                below[behind + size_t(c)] += error16 * 3;
                below[here + size_t(c)] += error16 * 5;
                below[ahead + size_t(c)] += error16;
            }
        }
    }
}
