// The Dithered method's last step in the multi-palette case: each tile is mapped onto its own
// bank with error diffusion within the tile, so no error crosses into a tile drawn with another
// bank.
#pragma once

#include <cstdint>

// Rewrites one tile (tileWidth x tileHeight converted colours in 8x8 block order) with indexes
// into entries[1..count-1] of its bank, diffusing the error inside the tile; transparent pixels
// become 0. A bank without colours (count <= 1) gives 0 everywhere. False, with the tile left as
// it was, when memory ran out.
bool DitherTileOntoBank(uint32_t* values, int tileWidth, int tileHeight, const uint32_t* entries,
                        int count);
