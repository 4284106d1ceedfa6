/*
 * Looks up properties by name, tiles by id and tilesets by gid in a loaded map; the last two rely
 * on the order its lists are kept in.
 */
#include "interchange/tmx_document.h"

#include <algorithm>

const TmxProperty* FindProperty(const TmxProperties& properties, const std::string& name) {
    for (const TmxProperty& property : properties) {
        if (property.name == name) {
            return &property;
        }
    }
    return nullptr;
}

const TmxProperties* TmxTileset::TileProperties(int32_t id) const {
    // A binary search, so tiles out of id order could be missed.
    auto found = std::lower_bound(tiles.begin(), tiles.end(), id,
                                  [](const TmxTile& tile, int32_t key) { return tile.id < key; });
    return found != tiles.end() && found->id == id ? &found->properties : nullptr;
}

std::optional<TmxTileRef> ResolveGid(const TmxMap& map, uint32_t gid) {
    gid &= ~kGidFlagBits;
    if (gid == 0) {
        return std::nullopt;
    }
    // Going backwards, the first tileset that starts at or below the gid is the right one: with
    // first gids 1 and 101, gid 105 is tile 4 of the second.
    for (int i = static_cast<int>(map.tilesets.size()) - 1; i >= 0; --i) {
        const TmxTileset& tileset = map.tilesets[static_cast<size_t>(i)];
        if (gid >= tileset.firstGid) {
            const uint32_t id = gid - tileset.firstGid;
            // A gid past the tile count lies in a gap and names nothing; earlier tilesets are not
            // tried. A negative count is taken as 0.
            if (id >= static_cast<uint32_t>(std::max(tileset.tileCount, 0))) {
                return std::nullopt;
            }
            return TmxTileRef{i, static_cast<int32_t>(id)};
        }
    }
    return std::nullopt;
}
