// The map entries that the tiles of a TMX map become, from one of three sources:
// - direct: the tilesets name a tileset element of the project and give each tile its number
//   and bank (as exported maps do), which are taken as they are; a tile without them (one the
//   person added to the tileset image) is matched as below;
// - matched: each tile's picture is looked for among the tiles of an existing tileset element,
//   in every bank and mirrored, at the console's 15-bit precision;
// - converted: the tiles the map uses are converted into a new tileset by the conversion
//   command, with the person's options.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "formats/platform.h"
#include "interchange/tmx_cell_plan.h"

struct TileTarget {
    uint32_t entry = 0;  // the map entry (tile number, bank, mirror bits)
    int element = -1;    // the project tileset element it points into
};

struct TmxTileEntries {
    std::map<UsedTile, TileTarget> tiles;
    // True: a cell looks its tile up with its own flips, which the entry already shows. False:
    // the tiles are listed unmirrored and a cell's flips toggle the mirror bits of the entry.
    bool flipsInKeys = false;
    int mapType = MAP_TYPE_16;  // the layout of the entries (MAP_TYPE_*)
};

// The entry of a cell's gid (0 for an empty cell); nothing when a flip needs mirror bits that
// the layout does not have.
std::optional<uint32_t> CellEntry(const TmxMap& map, const TmxTileEntries& entries, uint32_t gid);

// Direct: whether every tileset the cells use names a tileset element of the project (its
// property "tileset"); its tiles then give their pair in the integer properties "tile" and
// "bank".
bool NamesProjectTilesets(const TmxMap& map, const TmxCellPlan& plan);
// The project tileset element a tileset of the map names, or -1.
int NamedProjectTileset(const TmxTileset& tileset);
std::optional<TmxTileEntries> DirectTileEntries(const TmxMap& map, const TmxCellPlan& plan,
                                                int mapType, std::string& error);

// Matched against tileset element `element`; the tiles found in none are named in `error`.
std::optional<TmxTileEntries> MatchedTileEntries(const TmxMap& map, const TmxCellPlan& plan,
                                                 int element, int mapType, std::string& error);

// Converted: the used tiles, after one empty tile (what gid 0 shows), become the image
// FOLDER/STEM.sheet.png, which the conversion command converts with `options` into the tileset
// and palette FOLDER/STEM. False after the conversion's own message, or with `error` set.
std::optional<TmxTileEntries> ConvertedTileEntries(const TmxMap& map, const TmxCellPlan& plan,
                                                   const std::string& options,
                                                   const std::string& folder,
                                                   const std::string& stem, std::string& error);
