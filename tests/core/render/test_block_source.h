// The block source the renderer's and the pictures' tests draw from.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/gba_platform.h"
#include "formats/platform.h"
#include "render/block_drawing.h"

// Builds square blocks, as `size` sets both sides. `blocks` is stored as given and not checked
// against the tiles, which lets a test claim more blocks than there is data for.
inline BlockSource Source(const std::vector<uint32_t>& palette, const std::vector<uint32_t>& tiles,
                          int32_t blocks, bool gbaBits, int32_t mapType = MAP_TYPE_16,
                          int32_t mode = GBA_MODE_4BIT, uint32_t size = 8) {
    BlockSource source;
    source.blockWidth = source.blockHeight = size;
    source.blockCount = blocks;
    source.mapType = mapType;
    source.colourMode = mode;
    source.palette = palette;
    source.tiles = tiles;
    source.gbaBits = gbaBits;
    return source;
}
