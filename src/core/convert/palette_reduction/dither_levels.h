// Small arithmetic shared by the dithering methods (dither_picture.h): colour channels in
// sixteenths of a level, rounding, and the range of levels a picture uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "convert/palette_reduction/dither_picture.h"
#include "convert/palette_reduction/reduction_job.h"

namespace dither_levels {
// Red, green and blue, in that order.
inline constexpr int kShifts[3] = {16, 8, 0};

inline int32_t Channel(uint32_t word, int shift) {
    return int32_t((word >> shift) & 0xFF);
}

// value / 16, rounded half away from zero.
inline int32_t RoundedShift4(int32_t value) {
    return value >= 0 ? (value + 8) >> 4 : -((-value + 8) >> 4);
}

// value x fraction / 256, rounded half away from zero.
inline int32_t Scaled(int32_t value, int32_t fraction256) {
    const int64_t product = int64_t(value) * fraction256;
    return int32_t(product >= 0 ? (product + 128) >> 8 : -((-product + 128) >> 8));
}

// The colour word (alpha of `alpha`) nearest to channels given in sixteenths of a level.
inline uint32_t WordOf(const int32_t (&sixteenths)[3], uint32_t alpha) {
    uint32_t word = alpha & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        word |= uint32_t(RoundedShift4(sixteenths[c])) << kShifts[c];
    }
    return word;
}

// The brightest level any opaque pixel or any entry of the ranges reaches: dithered values are
// kept within the levels the colours really use.
inline int32_t HighestLevel(const DitherPicture& picture, std::span<const uint32_t> palette,
                            std::span<const PaletteRange> ranges) {
    int32_t high = 0;
    auto take = [&](uint32_t word) {
        high = std::max({high, Channel(word, 16), Channel(word, 8), Channel(word, 0)});
    };
    for (const PaletteRange& range : ranges) {
        for (int32_t e = range.from; e < range.to; ++e) {
            take(palette[size_t(e)]);
        }
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint32_t* row = picture.colours + size_t(y) * picture.stride;
        for (int32_t x = 0; x < picture.width; ++x) {
            if (!IsTransparent(row[x])) {
                take(row[x]);
            }
        }
    }
    return high;
}

inline void AddTarget(DitheredPicture& out, int32_t entry, const int32_t (&sixteenths)[3]) {
    if (out.targets.empty()) {
        return;
    }
    EntryTargets& t = out.targets[size_t(entry)];
    ++t.pixels;
    t.red += sixteenths[0];
    t.green += sixteenths[1];
    t.blue += sixteenths[2];
}

inline void SixteenthsOf(uint32_t word, int32_t (&sixteenths)[3]) {
    for (int c = 0; c < 3; ++c) {
        sixteenths[c] = Channel(word, kShifts[c]) * 16;
    }
}
}  // namespace dither_levels
