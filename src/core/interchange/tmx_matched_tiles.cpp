/*
 * Finds, for the tiles a TMX map uses, map entries of an existing project tileset that look the
 * same on the console. The tiles of the project tileset are drawn first, in the banks and
 * mirrorings the map type allows, and indexed by their pixels. Each used tile is then cut from its
 * own image, mirrored as its cells ask, and looked up by the same kind of key. The result is
 * complete or absent: one tile without a match makes the whole call fail, with a message naming
 * what is missing.
 */
#include <algorithm>
#include <unordered_map>

#include "interchange/tmx_project_tileset.h"
#include "interchange/tmx_tile_entries.h"
#include "interchange/tmx_tile_images.h"
#include "interchange/tmx_tile_pairs.h"
#include "project/elements.h"

namespace {
constexpr size_t kUnmatchedNamed = 10;

// A picture at the console's precision, as a key.
std::string ConsoleKey(const std::vector<uint32_t>& picture) {
    // Two bytes a pixel, low byte first, so an 8x8 tile gives a key of 128 bytes. The size is not
    // part of the key, so the pictures compared must share one tile size.
    std::string key(picture.size() * 2, '\0');
    for (size_t i = 0; i < picture.size(); ++i) {
        const uint16_t colour = ConsoleColour(picture[i]);
        key[2 * i] = char(colour & 0xFF);
        key[2 * i + 1] = char(colour >> 8);
    }
    return key;
}

// How an index picture was drawn: the tile and bank, and the mirror bits an entry needs to show
// it.
struct Candidate {
    TilePair pair;
    bool mirrorX = false, mirrorY = false;
};

// Every picture the tileset's tiles can show under the layout: each tile in each bank (4-bit
// tiles), then mirrored when the layout has mirror bits. Among equal pictures the first kept
// is the unmirrored one of the lowest tile and bank.
std::unordered_map<std::string, Candidate> PictureIndex(const ProjectTileset& tileset,
                                                        const MapEntryLayout& layout) {
    std::unordered_map<std::string, Candidate> index;
    // The banks its palette holds colours for (each of 16 entries).
    const int banks = tileset.Banked() && layout.paletteMask != 0
                          ? std::clamp((tileset.paletteColours + 15) / 16, 1, 16)
                          : 1;
    // Bit 0 of flip mirrors horizontally and bit 1 vertically. Flip 0 runs first, and emplace
    // leaves an existing key alone, so a symmetric tile stays indexed as unmirrored.
    for (int flip = 0; flip < 4; ++flip) {
        const bool mirrorX = (flip & 1) != 0, mirrorY = (flip & 2) != 0;
        // A mirroring the entry has no bit for is left out, as a match on it could not be written
        // into the map.
        if ((mirrorX && layout.hMirrorMask == 0) || (mirrorY && layout.vMirrorMask == 0)) {
            continue;
        }
        for (int32_t tile = 0; tile < tileset.tileCount; ++tile) {
            for (int bank = 0; bank < banks; ++bank) {
                index.emplace(ConsoleKey(TilePicture(tileset, tile, bank, mirrorX, mirrorY)),
                              Candidate{{uint32_t(tile), uint32_t(bank)}, mirrorX, mirrorY});
            }
        }
    }
    return index;
}

std::string UsedTileName(const TmxMap& map, const UsedTile& tile) {
    std::string name = "the tile " + std::to_string(tile.id) + " of the tileset \"" +
                       map.tilesets[size_t(tile.tileset)].name + "\"";
    if (tile.mirrorX || tile.mirrorY) {
        name += tile.mirrorX && tile.mirrorY ? " (mirrored both ways)"
                : tile.mirrorX               ? " (mirrored horizontally)"
                                             : " (mirrored vertically)";
    }
    return name;
}
}  // namespace

// Needs plan.tilesets to list each tileset that plan.tiles refers to, because only those images
// are loaded. The project tileset is read with the map's tile size, so that its 8x8 blocks are
// grouped into pictures as large as the ones cut from the images.
std::optional<TmxTileEntries> MatchedTileEntries(const TmxMap& map, const TmxCellPlan& plan,
                                                 int element, int mapType, std::string& error) {
    const Element& record = Project[element];
    std::optional<ProjectTileset> tileset =
        LoadProjectTileset(record.file, map.tileWidth, map.tileHeight);
    if (!tileset) {
        error = "the tileset " + record.name + " cannot be read";
        return std::nullopt;
    }
    const MapEntryLayout& layout = LayoutOfMapType(mapType);
    const std::unordered_map<std::string, Candidate> index = PictureIndex(*tileset, layout);
    std::map<int, DecodedImage> images;
    for (int used : plan.tilesets) {
        std::optional<DecodedImage> image = LoadTilesetImage(map.tilesets[size_t(used)], error);
        if (!image) {
            return std::nullopt;
        }
        images[used] = std::move(*image);
    }
    TmxTileEntries entries;
    entries.flipsInKeys = true;
    entries.mapType = mapType;
    std::vector<std::string> unmatched;
    size_t missing = 0;
    for (const UsedTile& used : plan.tiles) {
        // The cell's mirroring is drawn into the picture here, so the entry takes its mirror bits
        // from the match instead. A symmetric tile used mirrored can thus end up with an entry
        // that has no mirror bit.
        std::optional<std::vector<uint32_t>> picture =
            CutTilesetTile(map.tilesets[size_t(used.tileset)], images[used.tileset], used.id,
                           used.mirrorX, used.mirrorY);
        // A tile that cannot be cut from its image counts as unmatched and does not end the
        // search, so one message can report several tiles.
        auto found = picture ? index.find(ConsoleKey(*picture)) : index.end();
        if (found == index.end() || !PairFits(found->second.pair, mapType) ||
            (found->second.pair.tile & ~layout.valueMask) != 0) {
            // Counts each failure but names only the first ten: with 12 unmatched tiles the
            // message lists 10 and ends with "and 2 more".
            if (++missing <= kUnmatchedNamed) {
                unmatched.push_back(UsedTileName(map, used));
            }
            continue;
        }
        const Candidate& match = found->second;
        entries.tiles[used] =
            TileTarget{JoinMapEntry(match.pair, match.mirrorX, match.mirrorY, layout), element};
    }
    if (missing > 0) {
        error = std::to_string(missing) + " tile" + (missing > 1 ? "s match" : " matches") +
                " no tile of the tileset " + record.name + ": ";
        for (size_t i = 0; i < unmatched.size(); ++i) {
            error += (i > 0 ? ", " : "") + unmatched[i];
        }
        if (missing > unmatched.size()) {
            error += " and " + std::to_string(missing - unmatched.size()) + " more";
        }
        return std::nullopt;
    }
    return entries;
}
