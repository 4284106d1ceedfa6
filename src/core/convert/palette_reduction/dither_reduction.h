// The last step of a single-palette reduction when the conversion dithers (job.dither): the
// opaque source pixels are mapped again onto the palette the method built, dithered; the best
// method first moves its entries to where the dithered picture needs them.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/palette_reduction/reduction_job.h"

// The converted source pixels over the area that both the source and the destination cover
// (transparent pixels as 0), rows top-down, that area's width apart.
struct ConvertedSource {
    std::vector<uint32_t> colours;
    int32_t width = 0, height = 0;
};
ConvertedSource ConvertedSourceOf(const ReductionJob& job);

// Dithers the job's pixels onto palette[from..to-1]; with `refine` (the best method) the entries
// from `movable` on first move to where the dithered picture needs them
// (dither_palette_refine.h). False when memory ran out.
bool DitherReduction(ReductionJob& job, int32_t from, int32_t movable, int32_t to, bool refine);

// Writes into job.indexes, for every opaque source pixel, its entry of palette[from..to-1]
// dithered with job.dither (+ 1 when colour 0 is reserved); other pixels keep their index.
// May throw std::bad_alloc.
void DitherReducedPixels(ReductionJob& job, const ConvertedSource& source, int32_t from,
                         int32_t to);
