/*
 * Builds the entry table for a TMX map whose tilesets name tilesets already in the project, so no
 * picture is converted. A tile with usable "tile" and "bank" properties gets its entry straight
 * from those numbers. The others are grouped by project tileset and passed to MatchedTileEntries,
 * one call for each group. NamesProjectTilesets tells beforehand whether this way is open for a
 * plan.
 */
#include <map>

#include "base/text_encoding.h"
#include "interchange/tmx_tile_entries.h"
#include "interchange/tmx_tile_pairs.h"
#include "interchange/tmx_xml_values.h"
#include "project/elements.h"

namespace {
std::optional<int64_t> IntegerProperty(const TmxProperties* properties, const char* name) {
    const TmxProperty* property = properties ? FindProperty(*properties, name) : nullptr;
    // A number kept as a text property is accepted too, as long as the whole value parses as an
    // integer.
    if (!property || (property->type != "int" && property->type != "string")) {
        return std::nullopt;
    }
    return ParseWholeInteger(property->value);
}

std::optional<TilePair> PairOf(const TmxTileset& tileset, int32_t id) {
    const TmxProperties* properties = tileset.TileProperties(id);
    std::optional<int64_t> tile = IntegerProperty(properties, "tile");
    std::optional<int64_t> bank = IntegerProperty(properties, "bank");
    // Both numbers are needed. A tile with only one of them, or with a bank outside 0 to 255,
    // counts as having no pair and is left to matching; it is not an error.
    if (!tile || !bank || *tile < 0 || *bank < 0 || *bank > 255) {
        return std::nullopt;
    }
    return TilePair{uint32_t(*tile), uint32_t(*bank)};
}
}  // namespace

int NamedProjectTileset(const TmxTileset& tileset) {
    const TmxProperty* named = FindProperty(tileset.properties, "tileset");
    // The property's text is UTF-8, while element names are looked up in code page 1252. Without
    // the conversion an accented name would not be found.
    return named ? FindElement(TYPE_TILESET, Utf8ToCp1252(named->value)) : -1;
}

bool NamesProjectTilesets(const TmxMap& map, const TmxCellPlan& plan) {
    // A plan without tiles would otherwise pass the loop and count as naming its tilesets.
    if (plan.tiles.empty()) {
        return false;
    }
    for (int tileset : plan.tilesets) {
        if (NamedProjectTileset(map.tilesets[size_t(tileset)]) < 0) {
            return false;
        }
    }
    return true;
}

// Call it only when NamesProjectTilesets holds for the plan; otherwise a tileset's element is -1
// and goes into the table as it is.
std::optional<TmxTileEntries> DirectTileEntries(const TmxMap& map, const TmxCellPlan& plan,
                                                int mapType, std::string& error) {
    TmxTileEntries entries;
    // Tells CellEntry that the entries already include the mirroring, so that it does not apply it
    // a second time.
    entries.flipsInKeys = true;
    entries.mapType = mapType;
    const MapEntryLayout& layout = LayoutOfMapType(mapType);
    // The tiles without their pair, by the project tileset their tileset names.
    std::map<int, TmxCellPlan> unnumbered;
    for (const UsedTile& used : plan.tiles) {
        const TmxTileset& tileset = map.tilesets[size_t(used.tileset)];
        const int element = NamedProjectTileset(tileset);
        std::optional<TilePair> pair = PairOf(tileset, used.id);
        if (!pair) {
            unnumbered[element].tiles.insert(used);
            unnumbered[element].tilesets.insert(used.tileset);
            continue;
        }
        if (!PairFits(*pair, mapType)) {
            error = "the tile " + std::to_string(pair->tile) + " in bank " +
                    std::to_string(pair->bank) + " does not fit the map's entries";
            return std::nullopt;
        }
        if ((used.mirrorX && layout.hMirrorMask == 0) ||
            (used.mirrorY && layout.vMirrorMask == 0)) {
            error = "the tile " + std::to_string(used.id) + " of the tileset \"" + tileset.name +
                    "\" is mirrored, and the map's entries have no mirror bits";
            return std::nullopt;
        }
        // A tile used plain and mirrored gets two entries, which differ only in their mirror bits.
        entries.tiles[used] =
            TileTarget{JoinMapEntry(*pair, used.mirrorX, used.mirrorY, layout), element};
    }
    for (const auto& [element, rest] : unnumbered) {
        std::optional<TmxTileEntries> matched =
            MatchedTileEntries(map, rest, element, mapType, error);
        if (!matched) {
            return std::nullopt;
        }
        // insert keeps an entry that is already there, so a matched tile cannot replace one made
        // from its numbers.
        entries.tiles.insert(matched->tiles.begin(), matched->tiles.end());
    }
    return entries;
}
