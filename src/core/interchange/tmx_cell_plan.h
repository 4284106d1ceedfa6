// What the tile layers of a TMX map ask of the console, checked before anything is written:
// every cell names a tile of a tileset of the map (or is empty), no cell is turned (the
// diagonal flip and the hexagonal rotation, which the console cannot show), the tile size is
// one the console's tiles have and every tileset used has it. The tiles the cells use are
// listed once each.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "interchange/tmx_document.h"

// A tile of the map's tilesets as a cell shows it.
struct UsedTile {
    int tileset = 0;
    int32_t id = 0;
    bool mirrorX = false, mirrorY = false;
    auto operator<=>(const UsedTile&) const = default;
};

// The tile a cell shows and its flips; nothing for an empty cell (gid 0).
std::optional<UsedTile> CellTile(const TmxMap& map, uint32_t gid);

struct TmxCellPlan {
    std::set<UsedTile> tiles;  // every tile used, with the flips of the cells using it
    std::set<int> tilesets;    // the tilesets they belong to
    bool anyFlip = false;      // some cell is mirrored
};

// The plan, or nothing with `error` naming the first faulty cell or tileset.
std::optional<TmxCellPlan> PlanCells(const TmxMap& map, std::string& error);

// "the cell (x, y) of the layer "name"", for messages.
std::string CellLabel(const TmxTileLayer& layer, int32_t width, size_t cell);
