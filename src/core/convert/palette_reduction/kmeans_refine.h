// K-means refinement of a palette on weighted colours: every colour goes to its nearest entry,
// every movable entry moves to the rounded weighted mean of its colours, and this repeats while
// the total squared error falls. The error is measured with the mapping the conversion itself
// uses (ColourDistance, ties to the later entry), so the palette kept is never worse than the one
// given.
#pragma once

#include <cstdint>
#include <span>

#include "convert/palette_reduction/weighted_colours.h"

struct RefineRange {
    int32_t from = 0;     // colours map onto entries from..to-1
    int32_t movable = 0;  // entries movable..to-1 may move; those below are fixed colours
    int32_t to = 0;
};

// Refines palette[range.movable..range.to-1] in place. An entry no colour chooses is moved onto
// the colour that adds the most error, so no entry is wasted. Returns the total weighted squared
// error of the palette kept. May throw std::bad_alloc.
int64_t RefinePalette(const WeightedColours& colours, std::span<uint32_t> palette,
                      const RefineRange& range);

// RefinePalette, then random swaps: an entry is moved onto a colour (drawn in proportion to the
// error it adds), two k-means passes follow, and the result is kept when the error fell; a last
// refinement ends it. The swaps are drawn from a fixed seed, so the same colours always give the
// same palette. Worth its time for small palettes, where one badly placed entry costs most.
int64_t SwapRefinePalette(const WeightedColours& colours, std::span<uint32_t> palette,
                          const RefineRange& range, int32_t swaps);

// The total weighted squared error of mapping the colours onto palette[from..to-1].
int64_t MappingSquaredError(const WeightedColours& colours, std::span<const uint32_t> palette,
                            int32_t from, int32_t to);
