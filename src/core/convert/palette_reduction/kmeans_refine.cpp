#include "convert/palette_reduction/kmeans_refine.h"

#include <algorithm>
#include <vector>

#include "convert/palette_reduction/reduction_job.h"

namespace {
// Passes beyond which the error has, on every image tried, stopped falling by any amount that
// shows; they only bound the time of a pathological image.
constexpr int kMaxPasses = 48;

int32_t Channel(uint32_t word, int shift) {
    return int32_t((word >> shift) & 0xFF);
}

// `nearest` holds indexes into the whole palette, not offsets from range.from or range.movable.
struct Assignment {
    std::vector<int32_t> nearest;
    int64_t error = 0;
};

int64_t ErrorOf(const WeightedColours& colours, std::span<const uint32_t> palette,
                const std::vector<int32_t>& nearest) {
    int64_t error = 0;
    for (size_t i = 0; i < colours.colours.size(); ++i) {
        error += int64_t(colours.weights[i]) *
                 ColourDistance(colours.colours[i], palette[size_t(nearest[i])]);
    }
    return error;
}

Assignment Assign(const WeightedColours& colours, std::span<const uint32_t> palette,
                  const RefineRange& range) {
    Assignment a;
    a.nearest = NearestEntriesOf(colours.colours, palette, range.from, range.to);
    a.error = ErrorOf(colours, palette, a.nearest);
    return a;
}

// Moved entries beyond which searching every colour again costs less than checking each colour
// against each moved entry.
constexpr size_t kFewMoved = 16;
// Entries up to which the whole search (a plain scan in vector code) costs less anyway.
constexpr int32_t kScannedWhole = 24;

// The assignment to `palette`, which differs from `before` (whose assignment is `previous`) in
// some movable entries: found from the entries that moved when they are few.
Assignment Reassign(const WeightedColours& colours, std::span<const uint32_t> palette,
                    const RefineRange& range, const Assignment& previous,
                    std::span<const uint32_t> before) {
    std::vector<int32_t> moved;
    for (int32_t e = range.movable; e < range.to; ++e) {
        if (palette[size_t(e)] != before[size_t(e)]) {
            moved.push_back(e);
        }
    }
    if (moved.empty()) {
        return previous;
    }
    if (moved.size() > kFewMoved || range.to - range.from <= kScannedWhole) {
        return Assign(colours, palette, range);
    }
    Assignment a;
    a.nearest =
        NearestAfterMoves(colours.colours, palette, range.from, range.to, previous.nearest, moved);
    a.error = ErrorOf(colours, palette, a.nearest);
    return a;
}

// Each movable entry becomes the rounded mean of its colours; an entry without colours takes
// the colour whose pixels add the most error (each such colour serves one entry).
void MoveEntries(const WeightedColours& colours, std::span<uint32_t> palette,
                 const RefineRange& range, const Assignment& a) {
    const size_t movable = size_t(range.to - range.movable);
    struct Sum {
        int64_t weight = 0, red = 0, green = 0, blue = 0;
    };
    std::vector<Sum> sums(movable);
    for (size_t i = 0; i < colours.colours.size(); ++i) {
        // Colours on a fixed entry come out negative here and add to no sum, though they can still
        // be picked for an empty entry further down.
        int32_t e = a.nearest[i] - range.movable;
        if (e < 0) {
            continue;
        }
        uint32_t c = colours.colours[i];
        int64_t w = colours.weights[i];
        Sum& s = sums[size_t(e)];
        s.weight += w;
        s.red += w * Channel(c, 16);
        s.green += w * Channel(c, 8);
        s.blue += w * Channel(c, 0);
    }
    std::vector<char> taken(colours.colours.size(), 0);
    for (size_t e = 0; e < movable; ++e) {
        uint32_t& entry = palette[size_t(range.movable) + e];
        const Sum& s = sums[e];
        if (s.weight > 0) {
            auto mean = [&](int64_t total) {
                // Adding half the weight before dividing, with both sides doubled to stay in
                // integers, rounds halves up: total 7 with weight 2 gives (14 + 2) / 4 = 4.
                return uint32_t((2 * total + s.weight) / (2 * s.weight));
            };
            entry = 0xFF000000u | mean(s.red) << 16 | mean(s.green) << 8 | mean(s.blue);
            continue;
        }
        int64_t worstError = 0;
        // An index of size() means no candidate; when every colour not yet taken has zero error,
        // the empty entry stays where it is.
        size_t worst = colours.colours.size();
        for (size_t i = 0; i < colours.colours.size(); ++i) {
            int64_t error = int64_t(colours.weights[i]) *
                            ColourDistance(colours.colours[i], palette[size_t(a.nearest[i])]);
            if (!taken[i] && error > worstError) {
                worstError = error;
                worst = i;
            }
        }
        if (worst < colours.colours.size()) {
            taken[worst] = 1;
            entry = 0xFF000000u | (colours.colours[worst] & 0xFFFFFF);
        }
    }
}
}  // namespace

namespace {
// A small generator of our own (xorshift64*), so the swaps are the same on every system.
struct Random {
    // Must not be zero: the shifts and xors would then yield zero for ever.
    uint64_t state;
    uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1DULL;
    }
};

// The colour a swap moves an entry onto: drawn with a chance in proportion to the error its
// pixels add, so badly served colours are tried first.
size_t DrawColour(const WeightedColours& colours, std::span<const uint32_t> palette,
                  const Assignment& a, Random& random) {
    std::vector<int64_t> running(colours.colours.size());
    int64_t total = 0;
    for (size_t i = 0; i < colours.colours.size(); ++i) {
        total += int64_t(colours.weights[i]) *
                 ColourDistance(colours.colours[i], palette[size_t(a.nearest[i])]);
        running[i] = total;
    }
    if (total <= 0) {
        return 0;
    }
    // `pick` lies in 0..total-1, and upper_bound finds the first running sum above it. Errors 5,
    // 0, 3 give sums 5, 5, 8: picks 0 to 4 take the first colour, 5 to 7 the third, and a colour
    // without error is not drawn.
    int64_t pick = int64_t(random.Next() % uint64_t(total));
    return size_t(std::upper_bound(running.begin(), running.end(), pick) - running.begin());
}
}  // namespace

namespace {
struct Refined {
    int64_t error = 0;
    bool converged = false;  // a further pass would change nothing
    Assignment assignment;   // of the palette kept
};

// RefinePalette, with the assignment of the palette it keeps.
Refined Refine(const WeightedColours& colours, std::span<uint32_t> palette,
               const RefineRange& range) {
    Refined kept;
    kept.assignment = Assign(colours, palette, range);
    kept.error = kept.assignment.error;
    kept.converged = true;
    if (range.movable >= range.to) {
        return kept;
    }
    std::vector<uint32_t> keptEntries(palette.begin() + range.movable, palette.begin() + range.to);
    std::vector<uint32_t> before(palette.begin(), palette.end());
    kept.converged = false;
    for (int pass = 0; pass < kMaxPasses && kept.error > 0; ++pass) {
        std::copy(palette.begin(), palette.end(), before.begin());
        MoveEntries(colours, palette, range, kept.assignment);
        Assignment next = Reassign(colours, palette, range, kept.assignment, before);
        if (next.error >= kept.error) {
            kept.converged = true;
            break;
        }
        kept.error = next.error;
        kept.assignment = std::move(next);
        std::copy(palette.begin() + range.movable, palette.begin() + range.to, keptEntries.begin());
    }
    kept.converged = kept.converged || kept.error == 0;
    std::copy(keptEntries.begin(), keptEntries.end(), palette.begin() + range.movable);
    return kept;
}
}  // namespace

int64_t SwapRefinePalette(const WeightedColours& colours, std::span<uint32_t> palette,
                          const RefineRange& range, int32_t swaps) {
    if (range.from >= range.to || colours.colours.empty()) {
        return 0;
    }
    Refined first = Refine(colours, palette, range);
    const int32_t movable = range.to - range.movable;
    if (movable < 2 || colours.colours.size() <= size_t(movable) ||
        (swaps <= 0 && first.converged)) {
        return first.error;
    }
    Random random{0x9E3779B97F4A7C15ULL};
    Assignment current = std::move(first.assignment);
    std::vector<uint32_t> trial(palette.begin(), palette.end()), before(trial);
    for (int32_t s = 0; s < swaps && current.error > 0; ++s) {
        std::copy(palette.begin(), palette.end(), trial.begin());
        int32_t entry = range.movable + int32_t(random.Next() % uint64_t(movable));
        size_t colour = DrawColour(colours, palette, current, random);
        trial[size_t(entry)] = 0xFF000000u | (colours.colours[colour] & 0xFFFFFF);
        Assignment a = Reassign(colours, trial, range, current, palette);
        for (int pass = 0; pass < 2; ++pass) {
            std::copy(trial.begin(), trial.end(), before.begin());
            MoveEntries(colours, trial, range, a);
            a = Reassign(colours, trial, range, a, before);
        }
        if (a.error < current.error) {
            std::copy(trial.begin(), trial.end(), palette.begin());
            current = std::move(a);
        }
    }
    return Refine(colours, palette, range).error;
}

int64_t MappingSquaredError(const WeightedColours& colours, std::span<const uint32_t> palette,
                            int32_t from, int32_t to) {
    if (from >= to) {
        return 0;
    }
    // Setting movable to `to` marks no entry as movable; Assign reads only from and to.
    RefineRange range{from, to, to};
    return Assign(colours, palette, range).error;
}

int64_t RefinePalette(const WeightedColours& colours, std::span<uint32_t> palette,
                      const RefineRange& range) {
    if (range.from >= range.to || colours.colours.empty()) {
        return 0;
    }
    return Refine(colours, palette, range).error;
}
