/*
 * Maps a picture onto a fixed 256-colour palette in plain 8-bit colour space; only the palette
 * handed back goes through the colour conversion. QuantizeHalftone checks the destination, fills
 * the working palette, lets DitherOntoHalftone choose entries for the area that source and
 * destination share, then spreads them over the destination. The dither asks NearestHalftoneEntry
 * about each opaque pixel and carries the remaining error to pixels not yet visited, so its rows
 * must run in order.
 */
#include "convert/palette_reduction/halftone.h"

#include <algorithm>
#include <climits>
#include <new>

#include "convert/colour_tables.h"

namespace {
constexpr int32_t kCubeStart = 16, kGreyStart = 232;

std::array<uint32_t, 256> MakeHalftonePalette() {
    static constexpr uint32_t kVga[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    std::array<uint32_t, 256> palette{};
    std::copy(std::begin(kVga), std::end(kVga), palette.begin());
    for (uint32_t r = 0; r < 6; ++r) {
        for (uint32_t g = 0; g < 6; ++g) {
            for (uint32_t b = 0; b < 6; ++b) {
                palette[kCubeStart + 36 * r + 6 * g + b] = (51 * r) << 16 | (51 * g) << 8 | 51 * b;
            }
        }
    }
    // The ramp fills 232..255 with 10, 20, 30 and so on up to 244, rounding down: i = 12 gives 13
    // * 255 / 25 = 132. Two of these greys are overwritten just below, so the ramp must be written
    // first.
    for (uint32_t i = 0; i < 24; ++i) {
        uint32_t grey = (i + 1) * 255 / 25;
        palette[kGreyStart + i] = grey << 16 | grey << 8 | grey;
    }
    palette[245] = 0xFFFFFF;
    palette[255] = 0x000001;
    return palette;
}

int32_t Distance(uint32_t entry, int32_t red, int32_t green, int32_t blue) {
    int32_t dr = red - int32_t((entry >> 16) & 0xFF);
    int32_t dg = green - int32_t((entry >> 8) & 0xFF);
    int32_t db = blue - int32_t(entry & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// Error is kept in sixteenths; rounds half away from zero.
int32_t Sixteenths(int32_t error) {
    // -24 gives -((24 + 8) >> 4) = -2, the mirror of +2 for 24; shifting -24 + 8 directly would
    // give -1 and treat the two signs differently.
    return error >= 0 ? (error + 8) >> 4 : -((-error + 8) >> 4);
}
}  // namespace

const std::array<uint32_t, 256>& HalftonePalette() {
    static const std::array<uint32_t, 256> palette = MakeHalftonePalette();
    return palette;
}

// Within the cube the nearest entry is the nearest level per channel, and it is unique (no
// integer lies halfway between two levels), so the other cube entries can never win; the
// remaining entries are compared in index order so that ties still go to the later entry.
int32_t NearestHalftoneEntry(int32_t red, int32_t green, int32_t blue, int32_t entries) {
    const std::array<uint32_t, 256>& palette = HalftonePalette();
    int32_t best = INT_MAX, bestEntry = 0;
    auto consider = [&](int32_t e) {
        int32_t d = Distance(palette[size_t(e)], red, green, blue);
        // Less-or-equal lets a later entry replace an equal one: pure white matches entry 15, then
        // cube entry 231, and ends on 245.
        if (d <= best) {
            best = d;
            bestEntry = e;
        }
    };
    for (int32_t e = 0; e < kCubeStart; ++e) {
        consider(e);
    }
    // Adding 25 before dividing by the step of 51 rounds to the nearest level: 76 gives 1 (level
    // 51), 77 gives 2 (level 102). Channels must lie in 0..255, or the index leaves the cube.
    consider(kCubeStart + 36 * ((red + 25) / 51) + 6 * ((green + 25) / 51) + (blue + 25) / 51);
    for (int32_t e = kGreyStart; e < entries; ++e) {
        consider(e);
    }
    return bestEntry;
}

std::vector<uint8_t> DitherOntoHalftone(const PixelView& view, int32_t width, int32_t height,
                                        int32_t entries) {
    const std::array<uint32_t, 256>& palette = HalftonePalette();
    std::vector<uint8_t> out(size_t(width) * size_t(height), 0);
    // Two rows of error (red, green, blue per pixel) with one spare pixel at each end.
    size_t rowLength = (size_t(width) + 2) * 3;
    std::vector<int32_t> current(rowLength, 0), below(rowLength, 0);
    for (int32_t y = 0; y < height; ++y) {
        std::swap(current, below);
        std::fill(below.begin(), below.end(), 0);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t word = PixelAt(view, x, y);
            if (IsTransparent(word)) {
                continue;
            }
            int32_t* here = &current[(size_t(x) + 1) * 3];
            int32_t value[3] = {int32_t((word >> 16) & 0xFF), int32_t((word >> 8) & 0xFF),
                                int32_t(word & 0xFF)};
            for (int c = 0; c < 3; ++c) {
                // The error is later taken from this clamped value, so whatever overshoots 0..255
                // is dropped here instead of being passed on to the neighbours.
                value[c] = std::clamp(value[c] + Sixteenths(here[c]), 0, 255);
            }
            int32_t entry = NearestHalftoneEntry(value[0], value[1], value[2], entries);
            out[size_t(y) * size_t(width) + size_t(x)] = uint8_t(entry);
            uint32_t chosen = palette[size_t(entry)];
            int32_t error[3] = {value[0] - int32_t((chosen >> 16) & 0xFF),
                                value[1] - int32_t((chosen >> 8) & 0xFF),
                                value[2] - int32_t(chosen & 0xFF)};
            // Pixel x sits in slot x + 1, so `under` starts at the pixel below left, and the spare
            // slots absorb what leaves either edge. The weights 7 + 3 + 5 + 1 make 16, so the
            // whole error is handed on.
            int32_t* under = &below[size_t(x) * 3];
            for (int c = 0; c < 3; ++c) {
                here[3 + c] += error[c] * 7;
                under[c] += error[c] * 3;
                under[3 + c] += error[c] * 5;
                under[6 + c] += error[c];
            }
        }
    }
    return out;
}

int32_t QuantizeHalftone(ReductionJob& job) {
    try {
        if (!PrepareDestination(job, 256)) {
            return 0;
        }
        const std::array<uint32_t, 256>& halftone = HalftonePalette();
        for (size_t i = 0; i < 256; ++i) {
            uint32_t word = (job.palette[i] & 0xFF000000u) | halftone[i];
            job.palette[i] = ConvertColour(word, job.rules.hook);
        }
        uint32_t reserved = job.rules.reservesColourZero ? 1 : 0;
        const PixelView& loaded = job.source.loaded;
        int32_t width = std::min(job.sourceWidth, job.destWidth);
        int32_t height = std::min(job.sourceHeight, job.destHeight);
        std::vector<uint8_t> dithered =
            DitherOntoHalftone(loaded, width, height, reserved ? 255 : 256);
        for (int32_t y = 0; y < job.destHeight; ++y) {
            uint32_t* out = job.indexes.data() + size_t(y) * size_t(job.destWidth);
            for (int32_t x = 0; x < job.destWidth; ++x) {
                bool inside = x < width && y < height;
                // The overlap test comes first, so neither the view nor `dithered` is read outside
                // the shared area; `dithered` has rows of `width`, not of destWidth.
                if (!inside || IsTransparent(PixelAt(loaded, x, y))) {
                    out[x] = 0;
                } else {
                    out[x] = dithered[size_t(y) * size_t(width) + size_t(x)] + reserved;
                }
            }
        }
        return 255;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
