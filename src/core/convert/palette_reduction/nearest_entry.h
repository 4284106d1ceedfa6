// Nearest working entry of a converted colour, as every method maps pixels: the smallest colour
// distance, ties going to the later entry.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/palette_reduction/distinct_colours.h"

// The entry of palette[from..to-1] nearest to `colour`; only an entry at a distance of at most
// `limit` is taken. -1 when none is.
int32_t NearestEntry(uint32_t colour, std::span<const uint32_t> palette, int32_t from, int32_t to,
                     int32_t limit);

// NearestEntry for each distinct colour of `image`.
std::vector<int32_t> NearestEntries(const DistinctColourImage& image,
                                    std::span<const uint32_t> palette, int32_t from, int32_t to,
                                    int32_t limit);
