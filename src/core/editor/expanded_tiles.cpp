/*
 * Converts palette-indexed tiles to colours on demand and hands out a block source that draws from
 * them. The constructor decides once whether this is possible and sets up the masks, so Usable
 * must be true before SourceFor is called. SourceFor works out a value's palette bank and tiles,
 * lets Convert fill in those still missing, and returns either the colour source or the indexed
 * one. The colour source is a single object re-aimed on each call, so a returned reference
 * describes its value only until the next call. The source and the storage passed in must outlive
 * the object.
 */
#include "editor/expanded_tiles.h"

#include "formats/platform.h"

namespace {
constexpr size_t kTileEntries = 64;

int DirectModeIndex(const Platform& platform) {
    for (size_t i = 0; i < platform.modes.size(); ++i) {
        if (platform.modes[i].paletteKind == PALETTE_DIRECT) {
            return int(i);
        }
    }
    return -1;
}
}  // namespace

ExpandedTiles::ExpandedTiles(const BlockSource& source, bool enabled,
                             std::array<std::vector<uint32_t>, 16>& storage)
    : indexed_(source), direct_(source) {
    for (size_t i = 0; i < banks_.size(); ++i) {
        banks_[i].pixels = &storage[i];
    }
    const Platform* platform = Platforms.current;
    // The colour mode and the map type are used as array indices further down, so both are checked
    // here first.
    if (!enabled || platform == nullptr || source.colourMode < 0 ||
        size_t(source.colourMode) >= platform->modes.size() || source.mapType < 0 ||
        source.mapType >= 3) {
        return;
    }
    const ColourMode& mode = platform->modes[size_t(source.colourMode)];
    const int directMode = DirectModeIndex(*platform);
    if (mode.paletteKind == PALETTE_DIRECT || directMode < 0) {
        return;
    }
    banked_ = mode.paletteKind == PALETTE_BANKED && mode.coloursPerBank > 0;
    coloursPerBank_ = banked_ ? uint32_t(mode.coloursPerBank) : 0;
    // A bank of 16 colours gives mask 15 and 256 entries in use; an unbanked mode of 256 colours
    // gives mask 255 and the same 256 entries.
    indexMask_ = banked_ ? coloursPerBank_ - 1 : uint32_t(mode.maxColours - 1);
    const size_t used = banked_ ? 16 * size_t(coloursPerBank_) : size_t(indexMask_) + 1;
    if (used > source.palette.size() || (banked_ && coloursPerBank_ * 16 > 256)) {
        return;
    }
    // A colour whose top byte is 0 would be taken for the key.
    for (size_t i = 0; i < used; ++i) {
        if ((source.palette[i] >> 24) == 0) {
            return;
        }
    }
    const MapEntryLayout& layout = platform->mapLayouts[size_t(source.mapType)];
    paletteMask_ = layout.paletteMask;
    paletteShift_ = layout.paletteShift;
    valueMask_ = layout.valueMask & 0xFFFF;
    direct_.colourMode = directMode;
    // Set last, so each early return above leaves the object unusable.
    usable_ = true;
}

void ExpandedTiles::Convert(Bank& bank, uint32_t bankIndex, uint32_t firstTile, uint32_t tiles) {
    const std::span<const uint32_t> from = indexed_.tiles;
    // The flags start empty in each new object while the caller's buffer may still hold an earlier
    // frame's pixels. Clearing the flags is what forces those to be converted again.
    if (bank.done.empty()) {
        bank.pixels->resize(from.size());
        bank.done.assign(from.size() / kTileEntries, 0);
    }
    // Locals: the stores below could otherwise be taken to change the mask or the buffers.
    const uint32_t* const palette = indexed_.palette.data() + size_t(bankIndex) * coloursPerBank_;
    const uint32_t mask = indexMask_;
    const uint32_t* const source = from.data();
    uint32_t* const out = bank.pixels->data();
    uint8_t* const done = bank.done.data();
    for (uint32_t tile = firstTile; tile < firstTile + tiles; ++tile) {
        if (done[tile]) {
            continue;
        }
        done[tile] = 1;
        const size_t start = size_t(tile) * kTileEntries;
        for (size_t i = start; i < start + kTileEntries; ++i) {
            const uint32_t entry = source[i];
            // The whole entry is tested before masking, so entry 16 under mask 15 is not
            // transparent but takes the bank's colour 0. With 16 colours per bank, entry 5 in bank
            // 2 reads palette entry 37.
            out[i] = entry == 0 ? 0 : palette[entry & mask];
        }
    }
}

const BlockSource& ExpandedTiles::SourceFor(uint32_t value) {
    // The block's tiles, found as DrawBlock finds them; what it would not draw is left alone.
    const uint32_t attributes = indexed_.gbaBits ? value & 0xFFFF : 0;
    const uint32_t block = indexed_.gbaBits ? value & valueMask_ : value;
    // A tile has 64 pixels, so a 16 x 16 block covers 4 tiles and block 3 starts at tile 12.
    const uint32_t tilesPerBlock = (indexed_.blockWidth * indexed_.blockHeight) >> 6;
    const uint32_t firstTile = (tilesPerBlock * block) & 0xFFFF;
    uint32_t bankIndex = 0;
    // Shifting a 32-bit value by 32 or more is undefined, so such a layout uses bank 0.
    if (banked_ && paletteShift_ < 32) {
        bankIndex = (attributes & paletteMask_) >> paletteShift_;
    }
    // These tests also keep Convert inside its buffers. A value that fails them is returned with
    // the indexed source and converts nothing.
    if (int64_t(block & 0xFFFF) >= indexed_.blockCount || bankIndex >= banks_.size() ||
        (size_t(firstTile) + tilesPerBlock) * kTileEntries > indexed_.tiles.size()) {
        return indexed_;
    }
    Bank& bank = banks_[bankIndex];
    Convert(bank, bankIndex, firstTile, tilesPerBlock);
    // The span covers the full tile set so that tile numbers stay unchanged, although only tiles
    // requested so far hold current colours.
    direct_.tiles = std::span<const uint32_t>(bank.pixels->data(), indexed_.tiles.size());
    return direct_;
}
