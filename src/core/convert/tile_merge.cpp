/*
 * Rebuilds a tile buffer with equal, or optionally mirrored, tiles stored once, and supplies the
 * mirror bits and refusal messages that go with such merging. The remap it returns is what map
 * entries need afterwards: a new number and a flip for each old tile.
 */
#include "convert/tile_merge.h"

#include "convert/tile_mirror.h"
#include "formats/platform.h"

// Each tile is looked up among those already kept and appended only when none matches. With
// matchStart 0, the tiles A, B, A mirrored horizontally give numbers 0, 1, 0 and flips 0, 0, 1.
TileRemap MergeEqualTiles(TileBuffer& tiles, int matchStart, bool mirrored) {
    TileRemap remap;
    remap.number.resize(tiles.count());
    remap.flip.assign(tiles.count(), FLIP_NONE);
    TileBuffer kept(tiles.tileWidth(), tiles.tileHeight());
    // Tiles before the start are copied without a lookup, so their numbers cannot change.
    kept.AppendTiles(tiles.values().data(), matchStart);
    kept.StartMatchingAt(matchStart);
    MirrorTileIndex index(tiles.tileWidth(), tiles.tileHeight());
    if (mirrored) {
        index.AddFrom(kept, matchStart);
    }
    for (int t = 0; t < matchStart; ++t) {
        remap.number[t] = t;
    }
    for (int t = matchStart; t < tiles.count(); ++t) {
        const uint32_t* tile = tiles.tile(t);
        MirrorMatch match;
        if (mirrored) {
            match = index.Find(kept, tile);
        } else {
            match.number = kept.Find(tile);
        }
        if (match.number < 0) {
            match.number = kept.Append(tile);
            if (mirrored) {
                // Reuses the key of the Find call above, so no other Find on this index may come
                // between them.
                index.AddNotFound(match.number);
            }
        }
        remap.number[t] = match.number;
        remap.flip[t] = static_cast<uint8_t>(match.flip);
    }
    // Moved in only after the loop, because the loop still reads the old tiles.
    tiles = std::move(kept);
    return remap;
}

// FLIP_HV sets both masks, and a mask of 0 adds no bit.
uint32_t FlipBits(const MapEntryLayout& layout, int flip) {
    return ((flip & FLIP_H) ? layout.hMirrorMask : 0) | ((flip & FLIP_V) ? layout.vMirrorMask : 0);
}

std::string TileMergeRefusal(bool flip, bool share, int mapType, const MapEntryLayout& layout,
                             bool banks, bool merging) {
    // The first reason that applies is returned; if both options are on, this message names only
    // +flip.
    if ((flip || share) && !merging) {
        return std::string(flip ? "+flip" : "+share") +
               " merges tiles, which -opt (keep identical tiles) turned off.";
    }
    if (flip && mapType != MAP_TYPE_16) {
        return "+flip needs a 16-bit text map (mapmode=16): only its entries can mirror a tile.";
    }
    if (flip && (layout.hMirrorMask == 0 || layout.vMirrorMask == 0)) {
        return "+flip needs the mirror bits of the map entries, which mirrormask=0 turned off.";
    }
    if (share && !banks) {
        return "+share needs several 16-colour banks (+16c with col= above 16): with one palette "
               "every tile already has its own pixels.";
    }
    if (share && (mapType != MAP_TYPE_16 || layout.paletteMask == 0)) {
        return "+share needs the palette bits of 16-bit text map entries (mapmode=16, without "
               "palettemask=0).";
    }
    return "";
}
