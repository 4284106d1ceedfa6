/*
 * Looks each tile up first, through the mirror index or the buffer's own hash lookup, and appends
 * it only when nothing equal is found and there is room.
 */
#include "convert/tile_placement.h"

TilePlacer::TilePlacer(TileBuffer& tiles, int matchStart, bool mirrored, bool merge)
    : tiles_(tiles),
      mirrors_(tiles.tileWidth(), tiles.tileHeight()),
      mirrored_(mirrored),
      merge_(merge) {
    tiles_.StartMatchingAt(matchStart);
    if (mirrored_) {
        mirrors_.AddFrom(tiles_, matchStart);
    }
}

MirrorMatch TilePlacer::Place(const uint32_t* tile) {
    MirrorMatch match;
    if (mirrored_) {
        match = mirrors_.Find(tiles_, tile);
    } else if (merge_) {
        match.number = tiles_.Find(tile);
    }
    if (match.number >= 0) {
        return match;
    }
    match.flip = FLIP_NONE;
    if (tiles_.Full()) {
        return match;
    }
    match.number = tiles_.Append(tile);
    if (mirrored_) {
        // The index still holds this tile's key from the Find above, since no other search came
        // between.
        mirrors_.AddNotFound(match.number);
    }
    return match;
}
