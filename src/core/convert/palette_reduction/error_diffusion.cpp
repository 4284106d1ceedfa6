#include "convert/palette_reduction/error_diffusion.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "convert/palette_reduction/nearest_entry.h"
#include "convert/palette_reduction/reduction_job.h"

namespace {
// Error is carried in 256ths of a level (sixteenths of a level times the sixteenths of the
// weights), values in sixteenths; both round half away from zero.
int32_t RoundedShift4(int32_t value) {
    return value >= 0 ? (value + 8) >> 4 : -((-value + 8) >> 4);
}

int32_t Channel(uint32_t word, int shift) {
    return int32_t((word >> shift) & 0xFF);
}

// The brightest level any colour of the image or the palette reaches: diffused values are kept
// within the range the colours really use.
int32_t HighestLevel(const DiffusionArea& area, std::span<const uint32_t> palette, int32_t from,
                     int32_t to) {
    int32_t high = 0;
    auto take = [&](uint32_t word) {
        high = std::max({high, Channel(word, 16), Channel(word, 8), Channel(word, 0)});
    };
    for (int32_t e = from; e < to; ++e) {
        take(palette[size_t(e)]);
    }
    for (int32_t y = 0; y < area.height; ++y) {
        const uint32_t* row = area.colours + size_t(y) * area.stride;
        for (int32_t x = 0; x < area.width; ++x) {
            if (!IsTransparent(row[x])) {
                take(row[x]);
            }
        }
    }
    return high;
}
}  // namespace

void DiffuseOntoPalette(const DiffusionArea& area, std::span<const uint32_t> palette, int32_t from,
                        int32_t to, uint32_t offset) {
    if (from >= to || area.width <= 0 || area.height <= 0) {
        return;
    }
    const int32_t high16 = HighestLevel(area, palette, from, to) * 16;
    // Two rows of error (red, green, blue per pixel) with one spare pixel at each end.
    const size_t rowLength = (size_t(area.width) + 2) * 3;
    std::vector<int32_t> current(rowLength, 0), below(rowLength, 0);
    static constexpr int kShifts[3] = {16, 8, 0};
    for (int32_t y = 0; y < area.height; ++y) {
        std::swap(current, below);
        std::fill(below.begin(), below.end(), 0);
        const bool leftToRight = y % 2 == 0;
        const int32_t step = leftToRight ? 1 : -1;
        const uint32_t* colours = area.colours + size_t(y) * area.stride;
        uint32_t* indexes = area.indexes + size_t(y) * area.stride;
        for (int32_t i = 0; i < area.width; ++i) {
            const int32_t x = leftToRight ? i : area.width - 1 - i;
            const uint32_t word = colours[x];
            if (IsTransparent(word)) {
                continue;
            }
            // Slot of pixel x is x + 1; ahead and behind follow the direction of the row.
            const size_t here = (size_t(x) + 1) * 3;
            const size_t ahead = size_t(int64_t(here) + 3 * step);
            const size_t behind = size_t(int64_t(here) - 3 * step);
            int32_t wanted16[3];
            uint32_t wanted = word & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                wanted16[c] = std::clamp(
                    Channel(word, kShifts[c]) * 16 + RoundedShift4(current[here + size_t(c)]), 0,
                    high16);
                wanted |= uint32_t(RoundedShift4(wanted16[c])) << kShifts[c];
            }
            const int32_t entry = NearestEntry(wanted, palette, from, to, INT_MAX);
            indexes[x] = uint32_t(entry) + offset;
            const uint32_t chosen = palette[size_t(entry)];
            for (int c = 0; c < 3; ++c) {
                const int32_t error16 = wanted16[c] - Channel(chosen, kShifts[c]) * 16;
                current[ahead + size_t(c)] += error16 * 7;
                below[behind + size_t(c)] += error16 * 3;
                below[here + size_t(c)] += error16 * 5;
                below[ahead + size_t(c)] += error16;
            }
        }
    }
}
