// K-means with unrounded entries, for palettes of a bank's size: the colours' weighted means
// are kept exact while the entries move, and only the converged palette is rounded to the
// target's levels. Rounding every pass (kmeans_refine.h) stops the entries as soon as a move is
// smaller than half a level, which leaves small palettes short of where the means would take
// them.
#pragma once

#include <cstdint>
#include <span>

#include "convert/palette_reduction/kmeans_refine.h"

// Moves palette[range.movable..range.to-1] to the means of their colours until no colour
// changes entry (fixed entries take part in the mapping), then rounds them. Returns the total
// weighted squared error of the rounded palette (as MappingSquaredError). Every colour is
// compared with every entry. May throw std::bad_alloc.
int64_t ContinuousRefinePalette(const WeightedColours& colours, std::span<uint32_t> palette,
                                const RefineRange& range);
