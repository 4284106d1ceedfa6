#include "convert/palette_reduction/weighted_colours.h"

#include <algorithm>
#include <climits>

#include "convert/palette_reduction/reduction_job.h"

WeightedColours CountColours(const DistinctColourImage& image) {
    WeightedColours counted;
    counted.colours = image.colours;
    counted.weights.assign(image.colours.size(), 0);
    for (uint32_t id : image.ids) {
        if (id != DistinctColourImage::kNone) {
            ++counted.weights[id];
        }
    }
    return counted;
}

namespace {
int32_t Green(uint32_t word) {
    return int32_t((word >> 8) & 0xFF);
}
}  // namespace

// The entries sorted by green; a colour's search walks out from its own green level both ways
// and stops on a side once the green difference alone exceeds the best distance. Entries at
// an equal distance are all examined, so the later one still wins a tie.
std::vector<int32_t> NearestEntriesOf(std::span<const uint32_t> colours,
                                      std::span<const uint32_t> palette, int32_t from, int32_t to) {
    std::vector<int32_t> nearest(colours.size(), -1);
    if (from >= to) {
        return nearest;
    }
    // A bank's worth of entries is scanned faster in order, entry by entry over all colours
    // (which the compiler turns into vector code), than walked out by green.
    constexpr int32_t kScanned = 24;
    if (to - from <= kScanned) {
        const size_t n = colours.size();
        std::vector<int32_t> red(n), green(n), blue(n), alpha(n), best(n, INT_MAX);
        for (size_t c = 0; c < n; ++c) {
            red[c] = int32_t((colours[c] >> 16) & 0xFF);
            green[c] = Green(colours[c]);
            blue[c] = int32_t(colours[c] & 0xFF);
            alpha[c] = int32_t(colours[c] >> 24);
        }
        for (int32_t e = from; e < to; ++e) {
            const uint32_t entry = palette[size_t(e)];
            const int32_t er = int32_t((entry >> 16) & 0xFF), eg = Green(entry),
                          eb = int32_t(entry & 0xFF), ea = int32_t(entry >> 24);
            for (size_t c = 0; c < n; ++c) {
                const int32_t dr = red[c] - er, dg = green[c] - eg, db = blue[c] - eb;
                const int32_t d = dr * dr + dg * dg + db * db + (alpha[c] != ea ? 1 : 0);
                const bool closer = d <= best[c];  // the later entry wins a tie
                best[c] = closer ? d : best[c];
                nearest[c] = closer ? e : nearest[c];
            }
        }
        return nearest;
    }
    std::vector<int32_t> order;
    for (int32_t e = from; e < to; ++e) {
        order.push_back(e);
    }
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return Green(palette[size_t(a)]) < Green(palette[size_t(b)]);
    });
    std::vector<int32_t> greens(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        greens[i] = Green(palette[size_t(order[i])]);
    }
    const int64_t entries = int64_t(order.size());
    for (size_t c = 0; c < colours.size(); ++c) {
        const uint32_t colour = colours[c];
        const int32_t green = Green(colour);
        int64_t up = std::lower_bound(greens.begin(), greens.end(), green) - greens.begin();
        int64_t down = up - 1;
        int32_t best = INT_MAX, bestEntry = -1;
        auto consider = [&](int32_t e) {
            int32_t d = ColourDistance(colour, palette[size_t(e)]);
            if (d < best || (d == best && e > bestEntry)) {
                best = d;
                bestEntry = e;
            }
        };
        while (up < entries || down >= 0) {
            if (up < entries) {
                int32_t dg = greens[size_t(up)] - green;
                if (dg * dg > best) {
                    up = entries;
                } else {
                    consider(order[size_t(up++)]);
                }
            }
            if (down >= 0) {
                int32_t dg = green - greens[size_t(down)];
                if (dg * dg > best) {
                    down = -1;
                } else {
                    consider(order[size_t(down--)]);
                }
            }
        }
        nearest[c] = bestEntry;
    }
    return nearest;
}
