/*
 * Takes map entries apart and puts them together by the masks and shifts of an entry layout; the
 * fit test does both in turn and compares the result.
 */
#include "interchange/tmx_tile_pairs.h"

#include <algorithm>

namespace {
// Shifting a 32-bit value by 32 or more is undefined, so such a shift is read as a layout without
// the field.
uint32_t Field(uint32_t entry, uint32_t mask, uint32_t shift) {
    return shift < 32 ? (entry & mask) >> shift : 0;
}
}  // namespace

SplitEntry SplitMapEntry(uint32_t entry, const MapEntryLayout& layout) {
    SplitEntry split;
    split.mirrorX = layout.hMirrorMask != 0 && (entry & layout.hMirrorMask) != 0;
    split.mirrorY = layout.vMirrorMask != 0 && (entry & layout.vMirrorMask) != 0;
    split.pair.bank = Field(entry, layout.paletteMask, layout.paletteShift);
    const uint32_t bankBits = layout.paletteShift < 32 ? layout.paletteMask : 0;
    // If the bank mask were 0xF000 with shift 12 and the mirror bits 0x400 and 0x800, entry 0x3405
    // would give bank 3, mirrorX and tile 5.
    split.pair.tile = entry & ~(bankBits | layout.hMirrorMask | layout.vMirrorMask);
    return split;
}

uint32_t JoinMapEntry(const TilePair& pair, bool mirrorX, bool mirrorY,
                      const MapEntryLayout& layout) {
    uint32_t entry = pair.tile;
    if (layout.paletteShift < 32) {
        entry |= (pair.bank << layout.paletteShift) & layout.paletteMask;
    }
    if (mirrorX) {
        entry |= layout.hMirrorMask;
    }
    if (mirrorY) {
        entry |= layout.vMirrorMask;
    }
    return entry;
}

const MapEntryLayout& LayoutOfMapType(int mapType) {
    return CurrentPlatform().mapLayouts[size_t(std::clamp(mapType, MAP_TYPE_8, MAP_TYPE_32))];
}

bool PairFits(const TilePair& pair, int mapType) {
    const MapEntryLayout& layout = LayoutOfMapType(mapType);
    // The tile number is joined unmasked and the bank masked, so an overflow changes the pair on
    // the way back: with a four-bit bank field, bank 17 returns as 1.
    const uint32_t entry = JoinMapEntry(pair, false, false, layout);
    const uint32_t width = mapType == MAP_TYPE_8 ? 0xFFu : mapType == MAP_TYPE_16 ? 0xFFFFu : ~0u;
    return entry <= width && SplitMapEntry(entry, layout).pair == pair;
}
