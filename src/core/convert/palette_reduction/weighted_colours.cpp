#include "convert/palette_reduction/weighted_colours.h"

#include <algorithm>
#include <climits>
#include <limits>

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

int32_t Brightness(uint32_t word) {
    return int32_t((word >> 16) & 0xFF) + int32_t((word >> 8) & 0xFF) + int32_t(word & 0xFF);
}

// Every colour against entries from..to-1 in order, the later entry winning a tie. Channels
// below 64 (the console's 5-bit colours) keep every distance within 16 bits, so twice as many
// colours go through each vector step.
template <typename Value>
void ScanWith(std::span<const uint32_t> colours, std::span<const uint32_t> palette, int32_t from,
              int32_t to, std::vector<int32_t>& nearest) {
    const size_t n = colours.size();
    std::vector<Value> red(n), green(n), blue(n), alpha(n);
    std::vector<Value> best(n, std::numeric_limits<Value>::max()), chosen(n, 0);
    for (size_t c = 0; c < n; ++c) {
        red[c] = Value((colours[c] >> 16) & 0xFF);
        green[c] = Value(Green(colours[c]));
        blue[c] = Value(colours[c] & 0xFF);
        alpha[c] = Value(colours[c] >> 24);
    }
    for (int32_t e = from; e < to; ++e) {
        const uint32_t entry = palette[size_t(e)];
        const Value er = Value((entry >> 16) & 0xFF), eg = Value(Green(entry)),
                    eb = Value(entry & 0xFF), ea = Value(entry >> 24), index = Value(e);
        for (size_t c = 0; c < n; ++c) {
            const Value dr = Value(red[c] - er), dg = Value(green[c] - eg),
                        db = Value(blue[c] - eb);
            const Value d = Value(dr * dr + dg * dg + db * db + (alpha[c] != ea ? 1 : 0));
            const bool closer = d <= best[c];
            best[c] = closer ? d : best[c];
            chosen[c] = closer ? index : chosen[c];
        }
    }
    for (size_t c = 0; c < n; ++c) {
        nearest[c] = int32_t(chosen[c]);
    }
}

bool BelowSixtyFour(uint32_t word) {
    return (word & 0x00C0C0C0u) == 0;
}

void ScanEntries(std::span<const uint32_t> colours, std::span<const uint32_t> palette, int32_t from,
                 int32_t to, std::vector<int32_t>& nearest) {
    bool small = std::all_of(colours.begin(), colours.end(), BelowSixtyFour) &&
                 std::all_of(palette.begin() + from, palette.begin() + to, BelowSixtyFour);
    if (small) {
        ScanWith<int16_t>(colours, palette, from, to, nearest);
    } else {
        ScanWith<int32_t>(colours, palette, from, to, nearest);
    }
}
}  // namespace

// The entries sorted by brightness s = red + green + blue; a colour's search walks out from its
// own brightness both ways and stops on a side once the brightness difference rules the rest out:
// (ds)^2 <= 3 d for any distance d (Cauchy-Schwarz), so an entry with (ds)^2 > 3 best is farther
// than the best, and so is every entry beyond it. Entries at an equal distance are all examined,
// so the later one still wins a tie.
std::vector<int32_t> NearestEntriesOf(std::span<const uint32_t> colours,
                                      std::span<const uint32_t> palette, int32_t from, int32_t to) {
    std::vector<int32_t> nearest(colours.size(), -1);
    if (from >= to) {
        return nearest;
    }
    // A bank's worth of entries is scanned faster in order, entry by entry over all colours
    // (which the compiler turns into vector code), than walked out by brightness.
    constexpr int32_t kScanned = 24;
    if (to - from <= kScanned) {
        ScanEntries(colours, palette, from, to, nearest);
        return nearest;
    }
    std::vector<int32_t> order;
    for (int32_t e = from; e < to; ++e) {
        order.push_back(e);
    }
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return Brightness(palette[size_t(a)]) < Brightness(palette[size_t(b)]);
    });
    std::vector<int32_t> levels(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        levels[i] = Brightness(palette[size_t(order[i])]);
    }
    const int64_t entries = int64_t(order.size());
    for (size_t c = 0; c < colours.size(); ++c) {
        const uint32_t colour = colours[c];
        const int32_t level = Brightness(colour);
        int64_t up = std::lower_bound(levels.begin(), levels.end(), level) - levels.begin();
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
                int32_t ds = levels[size_t(up)] - level;
                if (ds * ds > 3 * int64_t(best)) {
                    up = entries;
                } else {
                    consider(order[size_t(up++)]);
                }
            }
            if (down >= 0) {
                int32_t ds = level - levels[size_t(down)];
                if (ds * ds > 3 * int64_t(best)) {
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

std::vector<int32_t> NearestAfterMoves(std::span<const uint32_t> colours,
                                       std::span<const uint32_t> palette, int32_t from, int32_t to,
                                       std::span<const int32_t> before,
                                       std::span<const int32_t> moved) {
    std::vector<int32_t> nearest(before.begin(), before.end());
    std::vector<char> isMoved(palette.size(), 0);
    for (int32_t e : moved) {
        isMoved[size_t(e)] = 1;
    }
    std::vector<uint32_t> lost;
    std::vector<size_t> lostAt;
    for (size_t i = 0; i < colours.size(); ++i) {
        const int32_t entry = before[i];
        if (entry < from || entry >= to || isMoved[size_t(entry)]) {
            lost.push_back(colours[i]);
            lostAt.push_back(i);
            continue;
        }
        int32_t best = entry, bestDistance = ColourDistance(colours[i], palette[size_t(entry)]);
        for (int32_t e : moved) {
            const int32_t d = ColourDistance(colours[i], palette[size_t(e)]);
            if (d < bestDistance || (d == bestDistance && e > best)) {
                bestDistance = d;
                best = e;
            }
        }
        nearest[i] = best;
    }
    const std::vector<int32_t> searched = NearestEntriesOf(lost, palette, from, to);
    for (size_t k = 0; k < lostAt.size(); ++k) {
        nearest[lostAt[k]] = searched[k];
    }
    return nearest;
}
