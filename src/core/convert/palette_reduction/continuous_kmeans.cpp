/*
 * Refines a palette range by k-means on float centres and rounds once at the end. The entries
 * become centres, Converge alternates between assigning colours to their nearest centre and moving
 * the movable centres to the weighted means, and WriteRounded puts the result back into the
 * palette. Centres are numbered from range.from, so palette indexes must be shifted by it on the
 * way in and out.
 */
#include "convert/palette_reduction/continuous_kmeans.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// Passes beyond which no colour tried has changed entry; they only bound the time.
constexpr int kMaxPasses = 64;

// The colours as channel arrays, so that the distance loops run in vector code.
struct Channels {
    std::vector<float> red, green, blue, weight;
    explicit Channels(const WeightedColours& colours) {
        for (size_t i = 0; i < colours.colours.size(); ++i) {
            const uint32_t c = colours.colours[i];
            red.push_back(float((c >> 16) & 0xFF));
            green.push_back(float((c >> 8) & 0xFF));
            blue.push_back(float(c & 0xFF));
            weight.push_back(float(colours.weights[i]));
        }
    }
    size_t size() const { return red.size(); }
};

struct Centre {
    float red = 0, green = 0, blue = 0;
};

Centre CentreOf(uint32_t word) {
    return {float((word >> 16) & 0xFF), float((word >> 8) & 0xFF), float(word & 0xFF)};
}

// Each colour's nearest centre (the first of equal ones) into `nearest`; true when any changed.
bool AssignNearest(const Channels& ch, const std::vector<Centre>& centres,
                   std::vector<int32_t>& nearest, std::vector<float>& best) {
    const size_t n = ch.size();
    std::vector<int32_t> chosen(n, 0);
    std::fill(best.begin(), best.end(), std::numeric_limits<float>::max());
    // The centres form the outer loop, so the inner one runs straight through the colour arrays
    // while `best` carries the smallest distance so far.
    for (size_t e = 0; e < centres.size(); ++e) {
        const Centre c = centres[e];
        const int32_t index = int32_t(e);
        for (size_t i = 0; i < n; ++i) {
            const float dr = ch.red[i] - c.red, dg = ch.green[i] - c.green,
                        db = ch.blue[i] - c.blue;
            const float d = dr * dr + dg * dg + db * db;
            // A strict comparison leaves a tie with the earlier centre, so equal distances cannot
            // make a colour swing between entries from pass to pass.
            const bool closer = d < best[i];
            best[i] = closer ? d : best[i];
            chosen[i] = closer ? index : chosen[i];
        }
    }
    const bool changed = chosen != nearest;
    nearest = std::move(chosen);
    return changed;
}

// Lloyd's passes over unrounded centres; centres below `movable` stay.
void Converge(const Channels& ch, std::vector<Centre>& centres, size_t movable) {
    // No centre has index -1, so the first assignment counts as a change and the means are
    // computed at least once.
    std::vector<int32_t> nearest(ch.size(), -1);
    std::vector<float> best(ch.size());
    // When the assignment comes back unchanged, the movable centres already are the means of their
    // colours, and another pass would move nothing.
    for (int pass = 0; pass < kMaxPasses && AssignNearest(ch, centres, nearest, best); ++pass) {
        std::vector<double> sums(centres.size() * 4, 0.0);
        for (size_t i = 0; i < ch.size(); ++i) {
            double* s = &sums[size_t(nearest[i]) * 4];
            const double w = ch.weight[i];
            s[0] += w;
            s[1] += w * ch.red[i];
            s[2] += w * ch.green[i];
            s[3] += w * ch.blue[i];
        }
        for (size_t e = movable; e < centres.size(); ++e) {
            const double* s = &sums[e * 4];
            // A centre that no colour chose stays where it is, which also avoids dividing by zero.
            // Otherwise the mean keeps its fraction: red 10 with weight 1 and red 11 with weight 2
            // give 32 / 3, about 10.67.
            if (s[0] > 0) {
                centres[e] = {float(s[1] / s[0]), float(s[2] / s[0]), float(s[3] / s[0])};
            }
        }
    }
}

uint32_t Rounded(const Centre& c) {
    auto level = [](float v) { return uint32_t(std::clamp(std::lround(v), 0l, 255l)); };
    return 0xFF000000u | level(c.red) << 16 | level(c.green) << 8 | level(c.blue);
}

std::vector<Centre> CentresOf(std::span<const uint32_t> palette, const RefineRange& range) {
    std::vector<Centre> centres;
    for (int32_t e = range.from; e < range.to; ++e) {
        centres.push_back(CentreOf(palette[size_t(e)]));
    }
    return centres;
}

void WriteRounded(const std::vector<Centre>& centres, std::span<uint32_t> palette,
                  const RefineRange& range) {
    for (int32_t e = range.movable; e < range.to; ++e) {
        // With from 1 and movable 4, entry 4 takes centre 3. Entries below movable are not
        // written, so fixed ones keep their whole word, top byte included.
        palette[size_t(e)] = Rounded(centres[size_t(e - range.from)]);
    }
}

}  // namespace

int64_t ContinuousRefinePalette(const WeightedColours& colours, std::span<uint32_t> palette,
                                const RefineRange& range) {
    // With no movable entry or no colours there is nothing to refine, and the palette is measured
    // as it stands.
    if (range.from >= range.to || range.movable >= range.to || colours.colours.empty()) {
        return MappingSquaredError(colours, palette, range.from, range.to);
    }
    const Channels ch(colours);
    std::vector<Centre> centres = CentresOf(palette, range);
    Converge(ch, centres, size_t(range.movable - range.from));
    WriteRounded(centres, palette, range);
    // Measured after rounding, since rounding shifts the entries and can change which one is
    // nearest to a colour.
    return MappingSquaredError(colours, palette, range.from, range.to);
}
