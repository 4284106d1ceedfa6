// Placing the cut tiles of a conversion in its tile buffer: a tile equal to one already stored
// (or to its mirror image with +flip) takes that tile's number, any other tile is appended.
#pragma once

#include <cstdint>

#include "convert/tile_conversion_tiles.h"
#include "convert/tile_mirror.h"

class TilePlacer {
  public:
    // Tiles from matchStart on take part in merging; `merge` false (-opt) appends every tile.
    TilePlacer(TileBuffer& tiles, int matchStart, bool mirrored, bool merge);

    // The tile's number and the flip that makes it from the stored one; number -1 when it is new
    // and the buffer has no room left.
    MirrorMatch Place(const uint32_t* tile);

  private:
    TileBuffer& tiles_;
    MirrorTileIndex mirrors_;
    bool mirrored_, merge_;
};
