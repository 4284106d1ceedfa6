// The converted source image as distinct colours: every destination pixel names one distinct
// converted colour, numbered in the order the pixels first show them (rows top-down, left to
// right). Reductions that treat equal colours alike work on the few thousand distinct colours
// instead of the million pixels, and the numbering keeps the greedy method's pixel order.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/palette_reduction/reduction_job.h"

struct DistinctColourImage {
    static constexpr uint32_t kNone = 0xFFFFFFFFu;  // outside the source, or transparent

    int32_t width = 0, height = 0;  // the destination size
    std::vector<uint32_t> ids;      // one per destination pixel, rows top-down; kNone or an id
    std::vector<uint32_t> colours;  // converted colour of each id, in order of first appearance
};

// Reads the source area of `view` (sourceWidth x sourceHeight, cut to the destination) and
// converts each opaque pixel through the colour tables and `hook`.
DistinctColourImage CollectDistinctColours(const PixelView& view, int32_t sourceWidth,
                                           int32_t sourceHeight, int32_t destWidth,
                                           int32_t destHeight, ColourHook hook);
