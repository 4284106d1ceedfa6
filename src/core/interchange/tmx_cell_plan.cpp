/*
 * Checks the cells of every tile layer and gathers the distinct tiles and tilesets they use.
 * PlanCells walks the layers cell by cell and stops at the first fault, with the message in error.
 * Tile sizes are checked last, when the set of used tilesets is complete, so a tileset that no
 * cell uses may have any size.
 */
#include "interchange/tmx_cell_plan.h"

namespace {
bool ConsoleTileSide(int32_t side) {
    return side >= 8 && side <= 64 && side % 8 == 0;
}

bool CheckTileSizes(const TmxMap& map, const std::set<int>& used, std::string& error) {
    // A map with only empty cells passes whatever its tile size, as there is nothing to convert.
    if (used.empty()) {
        return true;
    }
    if (!ConsoleTileSide(map.tileWidth) || !ConsoleTileSide(map.tileHeight)) {
        error = "its tiles are " + std::to_string(map.tileWidth) + "x" +
                std::to_string(map.tileHeight) +
                " pixels; the console's tiles are 8 to 64 pixels a side, in multiples of 8";
        return false;
    }
    for (int index : used) {
        const TmxTileset& tileset = map.tilesets[size_t(index)];
        if (tileset.tileWidth != map.tileWidth || tileset.tileHeight != map.tileHeight) {
            error = "the tiles of the tileset \"" + tileset.name + "\" are " +
                    std::to_string(tileset.tileWidth) + "x" + std::to_string(tileset.tileHeight) +
                    " pixels, the map's " + std::to_string(map.tileWidth) + "x" +
                    std::to_string(map.tileHeight);
            return false;
        }
        if (tileset.collection) {
            error = "the tileset \"" + tileset.name +
                    "\" gives each tile an image of its own; only tilesets of one image are read";
            return false;
        }
    }
    return true;
}
}  // namespace

std::string CellLabel(const TmxTileLayer& layer, int32_t width, size_t cell) {
    // Cells are numbered row by row: with a width of 10, cell 25 is (5, 2). The width must not be
    // 0, since it divides.
    return "the cell (" + std::to_string(cell % size_t(width)) + ", " +
           std::to_string(cell / size_t(width)) + ") of the layer \"" + layer.name + "\"";
}

// Keeps only the two mirror flags. A diagonal flip or hexagonal turn is lost here without notice,
// so PlanCells has to refuse those before it calls this.
std::optional<UsedTile> CellTile(const TmxMap& map, uint32_t gid) {
    std::optional<TmxTileRef> ref = ResolveGid(map, gid);
    if (!ref) {
        return std::nullopt;
    }
    return UsedTile{ref->tileset, ref->id, (gid & kGidFlipHorizontal) != 0,
                    (gid & kGidFlipVertical) != 0};
}

std::optional<TmxCellPlan> PlanCells(const TmxMap& map, std::string& error) {
    TmxCellPlan plan;
    for (const TmxTileLayer& layer : map.tileLayers) {
        for (size_t cell = 0; cell < layer.gids.size(); ++cell) {
            const uint32_t gid = layer.gids[cell];
            // Only a gid of exactly 0 is an empty cell. 0x80000000 also names no tile but carries
            // a flag, and is refused.
            if ((gid & ~kGidFlagBits) == 0) {
                if (gid != 0) {
                    error = CellLabel(layer, map.width, cell) + " has flip flags and no tile";
                    return std::nullopt;
                }
                continue;
            }
            if ((gid & (kGidFlipDiagonal | kGidRotateHexagonal)) != 0) {
                error = CellLabel(layer, map.width, cell) +
                        " turns its tile (a diagonal flip): the console can mirror a tile "
                        "horizontally and vertically, not turn it";
                return std::nullopt;
            }
            std::optional<UsedTile> tile = CellTile(map, gid);
            if (!tile) {
                error = CellLabel(layer, map.width, cell) + " names the tile " +
                        std::to_string(gid & ~kGidFlagBits) + ", which no tileset of the map holds";
                return std::nullopt;
            }
            plan.anyFlip = plan.anyFlip || tile->mirrorX || tile->mirrorY;
            plan.tilesets.insert(tile->tileset);
            // The flips are part of the key, so a tile shown both plain and mirrored is listed
            // twice.
            plan.tiles.insert(*tile);
        }
    }
    if (!CheckTileSizes(map, plan.tilesets, error)) {
        return std::nullopt;
    }
    return plan;
}
