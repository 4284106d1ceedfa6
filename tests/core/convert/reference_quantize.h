// The palette reduction methods written the plain way, pixel by pixel with a linear search over
// the entries for every pixel and a full pass for every tolerance tried. The engine's fast
// versions must give exactly the same indexes and palettes.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/palette_reduction/reduction_job.h"
#include "convert/palette_reduction/standard_quantizer.h"

namespace reference {

int32_t QuantizeStandard(ReductionJob& job, StandardVariant variant, const StandardParams& params);
// Without the question; the tolerance of the final pass goes to *chosen.
int32_t FindToleranceBinary(ReductionJob& job, const StandardParams& params, int32_t* chosen);
int32_t FindToleranceDescending(ReductionJob& job, const StandardParams& params, int32_t* chosen);

std::vector<uint32_t> BuildOctreePalette(const PixelView& source, int32_t maxColours,
                                         ColourHook hook);
int32_t QuantizeOptimal(ReductionJob& job, int32_t firstFree, int32_t bound);

int32_t QuantizeHalftone(ReductionJob& job);

bool SourcePaletteFits(const ReductionJob& job, int32_t firstFree, int32_t limit);
int32_t QuantizeWithSourcePalette(ReductionJob& job, int32_t firstFree, int32_t searchStart,
                                  int32_t limit, bool paletteShared);

}  // namespace reference
