// The distinct converted colours of an image with the number of pixels of each: what the
// best-quality quantiser and its refinement work on, a few thousand colours instead of every
// pixel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/palette_reduction/distinct_colours.h"

struct WeightedColours {
    std::vector<uint32_t> colours;  // converted colours (0xAARRGGBB, target precision)
    std::vector<uint32_t> weights;  // pixels of each colour, at least 1
};

// The colours of `image` with their pixel counts, in the image's numbering (id order).
WeightedColours CountColours(const DistinctColourImage& image);

// The entry of palette[from..to-1] nearest to each colour, as NearestEntry chooses it (smallest
// ColourDistance, ties to the later entry), found with a search that skips entries too far away
// in brightness. -1 for every colour when from >= to.
std::vector<int32_t> NearestEntriesOf(std::span<const uint32_t> colours,
                                      std::span<const uint32_t> palette, int32_t from, int32_t to);

// NearestEntriesOf after some entries changed: `before` holds each colour's nearest entry when
// only the entries of `moved` (within from..to-1) were different. A colour whose entry kept its
// value can only change to a moved entry, so only colours whose entry moved are searched again;
// the result is exactly NearestEntriesOf's.
std::vector<int32_t> NearestAfterMoves(std::span<const uint32_t> colours,
                                       std::span<const uint32_t> palette, int32_t from, int32_t to,
                                       std::span<const int32_t> before,
                                       std::span<const int32_t> moved);
