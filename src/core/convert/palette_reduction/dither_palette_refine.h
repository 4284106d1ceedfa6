// A palette chosen for the dithered picture rather than for the nearest colour: k-means on the
// colours the dithered pixels aim at. The picture is dithered, every movable entry goes to the
// mean of what its pixels aimed at (their colour plus the error they received), and this repeats
// while the picture's blurred error (blurred_error.h) falls. Entries at the edges of the colours
// move outwards, so mixes of them reach colours that the nearest-colour palette can only
// approach.
#pragma once

#include <cstdint>
#include <span>

#include "convert/palette_reduction/dither_picture.h"

// Refines the entries of `movable` (ranges within `ranges`; the others are fixed) in place and
// returns the blurred error of the palette kept, which is never worse than the one given.
// Without memory for it the palette stays as far as the refinement got (-1 when it never
// started).
double RefinePaletteForDither(const DitherPicture& picture, std::span<uint32_t> palette,
                              std::span<const PaletteRange> ranges,
                              std::span<const PaletteRange> movable, const DitherOptions& options);
