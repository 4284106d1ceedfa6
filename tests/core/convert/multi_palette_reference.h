// The multi-palette conversion and the octree written plainly, step by step as the algorithm is
// described, without any of the fast version's shortcuts. Tests compare the fast version with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/multi_palette.h"

// Octree palette of the opaque pixels (words 0xAARRGGBB), at most maxColours, inserted one pixel
// at a time; entries are 0xFFRRGGBB.
std::vector<uint32_t> ReferenceOctree(const std::vector<uint32_t>& pixels, int maxColours);

// tiles: tileCount tiles of tileWidth x tileHeight values in 8x8 block order (rewritten).
MultiPaletteResult ReferenceMultiPalette(uint32_t* tiles, int tileCount, int tileWidth,
                                         int tileHeight, const MultiPaletteOptions& options,
                                         std::string* log);
