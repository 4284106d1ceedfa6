// The nearest entry of one of several palettes (a single palette, or the 16-colour banks of a
// banked picture), as every method maps a pixel: the smallest ColourDistance, ties to the later
// entry. Dithering asks for the same few thousand colours again and again, so the answers for
// opaque colours of 5-bit channels are kept, one table per palette.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Entries from..to-1 of a palette.
struct PaletteRange {
    int32_t from = 0, to = 0;
};

class PaletteLookup {
  public:
    // The palette and its ranges must outlive the lookup.
    PaletteLookup(std::span<const uint32_t> palette, std::span<const PaletteRange> ranges);

    // The nearest entry of range `range` to `colour`, or -1 when the range is empty.
    int32_t Nearest(size_t range, uint32_t colour);
    // The entry of that range equal to `colour` (the later one of equal entries), or -1.
    int32_t Exact(size_t range, uint32_t colour);

    std::span<const uint32_t> palette() const { return palette_; }

  private:
    int32_t Search(size_t range, uint32_t colour) const;

    std::span<const uint32_t> palette_;
    std::span<const PaletteRange> ranges_;
    bool cached_ = true;  // every entry opaque with 5-bit channels
    // Per range, for each 15-bit colour, its nearest entry plus 1 (0 not yet known).
    std::vector<std::vector<int16_t>> tables_;
};
