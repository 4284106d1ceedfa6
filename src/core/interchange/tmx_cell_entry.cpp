/*
 * Turns a cell's gid into a map entry by looking up the tile it shows in the prepared table, and
 * adds the mirror bits itself when the table's keys carry no flips.
 */
#include "interchange/tmx_tile_entries.h"
#include "interchange/tmx_tile_pairs.h"

std::optional<uint32_t> CellEntry(const TmxMap& map, const TmxTileEntries& entries, uint32_t gid) {
    std::optional<UsedTile> tile = CellTile(map, gid);
    if (!tile) {
        return 0;
    }
    UsedTile key = *tile;
    if (!entries.flipsInKeys) {
        key.mirrorX = key.mirrorY = false;
    }
    auto found = entries.tiles.find(key);
    if (found == entries.tiles.end()) {
        return std::nullopt;
    }
    uint32_t entry = found->second.entry;
    if (!entries.flipsInKeys && (tile->mirrorX || tile->mirrorY)) {
        const MapEntryLayout& layout = LayoutOfMapType(entries.mapType);
        if ((tile->mirrorX && layout.hMirrorMask == 0) ||
            (tile->mirrorY && layout.vMirrorMask == 0)) {
            return std::nullopt;
        }
        // XOR, not OR: the stored entry may already be mirrored, and mirroring it again must clear
        // the bit.
        entry ^= tile->mirrorX ? layout.hMirrorMask : 0;
        entry ^= tile->mirrorY ? layout.vMirrorMask : 0;
    }
    return entry;
}
