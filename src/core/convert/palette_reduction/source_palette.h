// The source-palette path of the tile conversion: a palette image (8-bit BMP, GIF, PNG...) keeps
// its own colours in their file order, and its pixels keep their indexes, whenever its used
// entries fit the palette.
#pragma once

#include <cstdint>

#include "convert/palette_reduction/reduction_job.h"

// How many leading source palette entries equal, through the colour tables, the working entries
// 0, 1, ... (red, green and blue compared; at most the image's used entries and firstFree).
int32_t MatchingSourceEntries(const ReductionJob& job, int32_t firstFree);

// Whether the used source entries not already present fit between firstFree and limit. No when
// the image has no palette (no used entry).
bool SourcePaletteFits(const ReductionJob& job, int32_t firstFree, int32_t limit);

// Appends the source entries after the matching ones, through the colour tables and the mode's
// hook with their alpha, from working entry firstFree until the index reaches limit; each opaque
// pixel then takes the nearest of entries searchStart..n-1 (ties to the later entry), without
// + 1; transparent and outside pixels get the fill index (n for a bank-aligned mode with an
// unshared palette, else 0). When that range is empty (every colour stands among the fixed ones
// of an unshared palette) pixels take the nearest fixed colour, after one "BUG:
// gdipCalcPalette#1" box (title "Debuging"). Returns n, or limit with the job's fillPalettes; 0
// when the buffers do not fit or memory runs out.
int32_t QuantizeWithSourcePalette(ReductionJob& job, int32_t firstFree, int32_t searchStart,
                                  int32_t limit, bool paletteShared);
