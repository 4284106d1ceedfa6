// Floyd-Steinberg error diffusion of a picture onto its palettes (dither_picture.h): each pixel
// takes the entry nearest to its colour plus the error its neighbours passed on, and passes its
// own error on (7/16 ahead, 3/16, 5/16 and 1/16 on the row below), scaled by the strength. Rows
// run serpentine, left to right then right to left, so the error does not drift to one side.
#pragma once

#include "convert/palette_reduction/dither_picture.h"

// Fills out.entries (and out.targets when it has one slot per entry). May throw std::bad_alloc.
void DitherFloydSteinberg(const DitherPicture& picture, PaletteLookup& lookup,
                          std::span<const PaletteRange> ranges, double strength,
                          DitheredPicture& out);
