/*
 * Unfolds one tile from block order into rows, diffuses those rows as a separate image into a
 * zero-filled index buffer, then cuts the indexes back into the tile's own storage.
 */
#include "convert/multi_palette_dither.h"

#include <new>
#include <span>
#include <vector>

#include "convert/palette_reduction/error_diffusion.h"
#include "convert/tile_conversion_tiles.h"

bool DitherTileOntoBank(uint32_t* values, int tileWidth, int tileHeight, const uint32_t* entries,
                        int count) {
    try {
        const size_t pixels = static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight);
        std::vector<uint32_t> rows(pixels), indexes(pixels, 0);
        TileToRows(values, tileWidth, tileHeight, rows.data());
        DiffusionArea area{rows.data(), indexes.data(), tileWidth, tileHeight,
                           static_cast<size_t>(tileWidth)};
        DiffuseOntoPalette(area, std::span<const uint32_t>(entries, static_cast<size_t>(count)), 1,
                           count, 0);
        // The tile is overwritten only here, after both buffers exist, so a bad_alloc thrown
        // earlier leaves its colours intact.
        CutTile(indexes.data(), tileWidth, 0, 0, tileWidth, tileHeight, values);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
