/*
 * Finds nearest entries by a linear search over a range of the palette, for one colour or for a
 * whole list of distinct colours.
 */
#include "convert/palette_reduction/nearest_entry.h"

#include "convert/palette_reduction/reduction_job.h"

int32_t NearestEntry(uint32_t colour, std::span<const uint32_t> palette, int32_t from, int32_t to,
                     int32_t limit) {
    // Starting from the limit makes it inclusive: distances 4, 2, 2 under limit 3 pick the third
    // entry, and an empty range gives -1.
    int32_t best = limit, bestEntry = -1;
    for (int32_t e = from; e < to; ++e) {
        int32_t d = ColourDistance(colour, palette[size_t(e)]);
        if (d <= best) {
            best = d;
            bestEntry = e;
        }
    }
    return bestEntry;
}

std::vector<int32_t> NearestEntries(const DistinctColourImage& image,
                                    std::span<const uint32_t> palette, int32_t from, int32_t to,
                                    int32_t limit) {
    std::vector<int32_t> nearest(image.colours.size());
    for (size_t i = 0; i < image.colours.size(); ++i) {
        nearest[i] = NearestEntry(image.colours[i], palette, from, to, limit);
    }
    return nearest;
}
