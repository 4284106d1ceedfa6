/*
 * Dithers by position instead of passing error between pixels: each colour gets a mix of side *
 * side palette entries whose average comes near it, and a Bayer matrix tells each pixel which one
 * to take. DitherOrdered asks Mixes for the mix of a pixel's colour within its palette range;
 * Mixes builds it on first use and keeps it for the rest of the picture. The mixes are sorted by
 * brightness, so matrix values act as thresholds from dark to bright.
 */
#include "convert/palette_reduction/ordered_dither.h"

#include <cmath>
#include <unordered_map>

#include "convert/palette_reduction/dither_levels.h"

using namespace dither_levels;

// Starts from a single 0 and doubles until side is reached, so side has to be a power of two. Side
// 2 gives 0 2 / 3 1, and side 4 begins with the row 0 8 2 10. Each value from 0 to side * side - 1
// occurs once, which makes it a valid index into a mix.
std::vector<int32_t> BayerMatrix(int side) {
    std::vector<int32_t> matrix = {0};
    for (int n = 1; n < side; n *= 2) {
        // M(2n) = [[4M, 4M + 2], [4M + 3, 4M + 1]].
        std::vector<int32_t> next(size_t(4 * n * n));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int32_t m = 4 * matrix[size_t(y * n + x)];
                next[size_t(y * 2 * n + x)] = m;
                next[size_t(y * 2 * n + x + n)] = m + 2;
                next[size_t((y + n) * 2 * n + x)] = m + 3;
                next[size_t((y + n) * 2 * n + x + n)] = m + 1;
            }
        }
        matrix = std::move(next);
    }
    return matrix;
}

namespace {
int32_t Brightness(uint32_t word) {
    return 299 * Channel(word, 16) + 587 * Channel(word, 8) + 114 * Channel(word, 0);
}

// An opaque colour whose channels are all below 32, the console's colours: its mixes are found
// through a table instead of a hash.
bool FiveBitOpaque(uint32_t colour) {
    return (colour & 0xFFE0E0E0u) == 0xFF000000u;
}

uint32_t Key(uint32_t colour) {
    // Packs red into bits 10 to 14, green into 5 to 9 and blue into 0 to 4: 0xFF1F0010 becomes 31
    // * 1024 + 16 = 31760.
    return ((colour >> 6) & 0x7C00u) | ((colour >> 3) & 0x03E0u) | (colour & 0x1Fu);
}

// The mixes of the colours met so far, per palette: `cells` entries each.
class Mixes {
  public:
    Mixes(PaletteLookup& lookup, size_t ranges, int32_t cells, double strength, int32_t high16)
        : lookup_(lookup),
          cells_(cells),
          strength256_(int32_t(std::lround(strength * 256))),
          high16_(high16),
          tables_(ranges),
          sorted_(size_t(cells)) {
        for (uint32_t entry : lookup.palette()) {
            brightness_.push_back(Brightness(entry));
        }
    }

    // Returns the first of cells_ entries. The pointer lasts only until a later call builds
    // another mix, since that may move store_; read from it at once.
    const int16_t* Of(size_t range, uint32_t colour) {
        if (FiveBitOpaque(colour)) {
            std::vector<int32_t>& table = tables_[range];
            if (table.empty()) {
                table.assign(32768, -1);
            }
            int32_t& offset = table[Key(colour)];
            if (offset < 0) {
                // Taken before Build, which appends the mix at the current end of store_.
                offset = int32_t(store_.size());
                Build(range, colour);
            }
            return store_.data() + offset;
        }
        // The range is part of the key because the same colour has a different mix in each palette
        // range.
        const uint64_t key = uint64_t(range) << 32 | colour;
        auto [it, added] = offsets_.try_emplace(key, store_.size());
        if (added) {
            Build(range, colour);
        }
        return store_.data() + it->second;
    }

  private:
    void Build(size_t range, uint32_t colour) {
        const size_t start = store_.size();
        store_.resize(start + size_t(cells_), 0);
        const std::span<const uint32_t> palette = lookup_.palette();
        int32_t colour16[3], error16[3] = {0, 0, 0};
        SixteenthsOf(colour, colour16);
        const int32_t exact = lookup_.Exact(range, colour);
        // Each cell aims at the colour plus the error left by the cells before it. For grey 10
        // with greys 9 and 12 at full strength, the attempts 160, 176, 144 and 160 (in 16ths) pick
        // 9, 12, 9, 9, averaging 9.75. An exact match fills all cells with the same entry.
        for (int32_t i = 0; i < cells_; ++i) {
            int32_t entry = exact;
            if (entry < 0) {
                int32_t attempt16[3];
                for (int c = 0; c < 3; ++c) {
                    attempt16[c] =
                        std::clamp(colour16[c] + Scaled(error16[c], strength256_), 0, high16_);
                }
                // A failed search gives a negative entry, which must not index the palette below,
                // so it becomes 0.
                entry = std::max(lookup_.Nearest(range, WordOf(attempt16, colour)), 0);
            }
            store_[start + size_t(i)] = int16_t(entry);
            for (int c = 0; c < 3; ++c) {
                error16[c] += colour16[c] - Channel(palette[size_t(entry)], kShifts[c]) * 16;
            }
        }
        // By brightness, equal ones in the order they were found.
        keys_.clear();
        for (int32_t i = 0; i < cells_; ++i) {
            // Brightness and position share one number, so a plain sort keeps ties in order and
            // the remainder by cells_ gives the position back.
            keys_.push_back(brightness_[size_t(store_[start + size_t(i)])] * cells_ + i);
        }
        std::sort(keys_.begin(), keys_.end());
        for (int32_t i = 0; i < cells_; ++i) {
            sorted_[size_t(i)] = store_[start + size_t(keys_[size_t(i)] % cells_)];
        }
        std::copy(sorted_.begin(), sorted_.end(), store_.begin() + std::ptrdiff_t(start));
    }

    PaletteLookup& lookup_;
    int32_t cells_, strength256_, high16_;
    std::vector<int32_t> brightness_;
    // Per palette, for each 15-bit colour, where its mix starts (-1 not yet made); other colours
    // through the hash.
    std::vector<std::vector<int32_t>> tables_;
    std::unordered_map<uint64_t, size_t> offsets_;
    // Holds the mixes end to end, cells_ entries each. They are found by offset, as growth can
    // move the storage.
    std::vector<int16_t> store_;
    // keys_ and sorted_ are scratch space for Build, kept as members so that they are not
    // allocated again for each colour.
    std::vector<int32_t> keys_;
    std::vector<int16_t> sorted_;
};
}  // namespace

void DitherOrdered(const DitherPicture& picture, PaletteLookup& lookup,
                   std::span<const PaletteRange> ranges, double strength, int side,
                   DitheredPicture& out) {
    const std::vector<int32_t> matrix = BayerMatrix(side);
    Mixes mixes(lookup, ranges.size(), side * side, strength,
                HighestLevel(picture, lookup.palette(), ranges) * 16);
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint32_t* colours = picture.colours + size_t(y) * picture.stride;
        const uint8_t* rangeOf =
            picture.rangeOf != nullptr ? picture.rangeOf + size_t(y) * picture.stride : nullptr;
        int32_t* entries = out.entries.data() + size_t(y) * size_t(picture.width);
        const int32_t* row = matrix.data() + size_t((y % side) * side);
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint32_t word = colours[x];
            const size_t range = rangeOf != nullptr ? rangeOf[x] : 0;
            // Pixels whose range is empty are skipped along with transparent ones and keep their
            // entry; otherwise Build would give them entry 0.
            if (IsTransparent(word) || ranges[range].from >= ranges[range].to) {
                continue;
            }
            const int32_t entry = mixes.Of(range, word)[row[x % side]];
            entries[x] = entry;
            int32_t colour16[3];
            // The target is the pixel's own colour, since no error from neighbours is involved.
            SixteenthsOf(word, colour16);
            AddTarget(out, entry, colour16);
        }
    }
}
