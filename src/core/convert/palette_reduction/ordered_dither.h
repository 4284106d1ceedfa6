// Ordered dithering of a picture onto its palettes (dither_picture.h) by pattern: for each colour
// a mix of n x n entries is found whose mean comes closest to it (each next entry the nearest to
// the colour plus the error the entries so far leave, that error scaled by the strength), the mix
// is sorted by brightness, and the pixel at (x, y) takes the mix's entry that the threshold
// matrix names for (x mod n, y mod n). A colour always gets the same mix on one palette, so flat
// areas show a steady pattern and equal tiles stay equal.
#pragma once

#include "convert/palette_reduction/dither_picture.h"

// side: 4 or 8, the side of the Bayer threshold matrix. Fills out.entries (and out.targets when
// it has one slot per entry). May throw std::bad_alloc.
void DitherOrdered(const DitherPicture& picture, PaletteLookup& lookup,
                   std::span<const PaletteRange> ranges, double strength, int side,
                   DitheredPicture& out);

// The Bayer threshold matrix of that side (a power of 2), row by row: every value 0 to
// side x side - 1 once.
std::vector<int32_t> BayerMatrix(int side);
