/*
 * Finds the palette entry nearest to a colour within one range and remembers the answer. The
 * constructor decides once whether answers can be kept; Nearest then uses the range's table or
 * goes straight to Search, and Exact builds on Nearest. Kept answers hold only while the palette's
 * entries stay unchanged.
 */
#include "convert/palette_reduction/palette_lookup.h"

#include <climits>

#include "convert/palette_reduction/nearest_entry.h"
#include "convert/palette_reduction/reduction_job.h"

namespace {
constexpr uint32_t kOpaque = 0xFF000000u;

// An opaque colour whose channels are all below 32, the console's colours.
bool FiveBitOpaque(uint32_t colour) {
    return (colour & 0xFFE0E0E0u) == kOpaque;
}

// Packs red, green and blue into bits 10-14, 5-9 and 0-4: 0xFF1F0001 gives 0x7C01.
uint32_t Key(uint32_t colour) {
    return ((colour >> 6) & 0x7C00u) | ((colour >> 3) & 0x03E0u) | (colour & 0x1Fu);
}
}  // namespace

PaletteLookup::PaletteLookup(std::span<const uint32_t> palette,
                             std::span<const PaletteRange> ranges)
    : palette_(palette), ranges_(ranges), tables_(ranges.size()) {
    for (const PaletteRange& range : ranges) {
        for (int32_t e = range.from; e < range.to; ++e) {
            cached_ = cached_ && FiveBitOpaque(palette[size_t(e)]);
        }
    }
}

int32_t PaletteLookup::Search(size_t range, uint32_t colour) const {
    const PaletteRange& r = ranges_[range];
    return NearestEntry(colour, palette_, r.from, r.to, INT_MAX);
}

int32_t PaletteLookup::Nearest(size_t range, uint32_t colour) {
    if (!cached_ || !FiveBitOpaque(colour)) {
        return Search(range, colour);
    }
    std::vector<int16_t>& table = tables_[range];
    if (table.empty()) {
        table.assign(32768, 0);
    }
    int16_t& known = table[Key(colour)];
    if (known == 0) {
        // An empty range gives -1, stored as 0, so it is searched again on each call and still
        // returned as -1.
        known = static_cast<int16_t>(Search(range, colour) + 1);
    }
    return known - 1;
}

int32_t PaletteLookup::Exact(size_t range, uint32_t colour) {
    const int32_t entry = Nearest(range, colour);
    return entry >= 0 && ColourDistance(colour, palette_[size_t(entry)]) == 0 ? entry : -1;
}
