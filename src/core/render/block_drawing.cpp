/*
 * Turns a map value into tile blits. DrawBlock checks the platform indexes and the block size,
 * splits the value into attributes and block number, and finds the block's tiles; LookOf then
 * derives palette, index mask and mirroring from the colour mode and attributes. Everything is
 * checked before the first blit, so a rejected block leaves no partial drawing.
 */
#include "render/block_drawing.h"

#include "formats/platform.h"
#include "render/tile_blit.h"

namespace {
constexpr size_t TILE_ENTRIES = 64;

struct BlockLook {
    std::span<const uint32_t> palette;
    uint32_t indexMask = 0;
    TileEntries entries = TileEntries::Indexed;
    bool hflip = false, vflip = false;
};

BlockLook LookOf(const ColourMode& mode, const MapEntryLayout& layout,
                 std::span<const uint32_t> palette, uint32_t attributes) {
    BlockLook look;
    look.hflip = (attributes & layout.hMirrorMask) != 0;
    look.vflip = (attributes & layout.vMirrorMask) != 0;
    if (mode.paletteKind == PALETTE_DIRECT) {
        look.entries = TileEntries::Direct;
        look.indexMask = 0xFFFFFFFF;
        return look;
    }
    if (mode.paletteKind == PALETTE_BANKED && mode.coloursPerBank > 0) {
        // A shift of 32 or more would be undefined in C++, so such a layout selects bank 0.
        uint32_t bank =
            layout.paletteShift < 32 ? (attributes & layout.paletteMask) >> layout.paletteShift : 0;
        size_t first = static_cast<size_t>(bank) * static_cast<size_t>(mode.coloursPerBank);
        // A bank starting past the palette's end gets an empty span, as subspan must not start
        // beyond the size.
        look.palette = first < palette.size() ? palette.subspan(first) : palette.subspan(0, 0);
        look.indexMask = static_cast<uint32_t>(mode.coloursPerBank - 1);
        return look;
    }
    look.palette = palette;
    look.indexMask = static_cast<uint32_t>(mode.maxColours - 1);
    return look;
}
}  // namespace

void DrawBlock(int32_t x, int32_t y, const BlockSource& source, uint32_t value, int32_t alpha,
               bool opaque) {
    const Platform* platform = Platforms.current;
    if (platform == nullptr || source.mapType < 0 || source.mapType >= 3 || source.colourMode < 0 ||
        static_cast<size_t>(source.colourMode) >= platform->modes.size()) {
        return;
    }
    // The 4096 limit keeps the pixel count within 32 bits: at most 2^24.
    if (source.blockWidth == 0 || source.blockHeight == 0 || source.blockWidth % 8 != 0 ||
        source.blockHeight % 8 != 0 || source.blockWidth > 4096 || source.blockHeight > 4096) {
        return;
    }
    if (alpha == 0) {
        alpha = 256;
    }
    const MapEntryLayout& layout = platform->mapLayouts[source.mapType];
    uint32_t attributes = 0, block = value;
    if (source.gbaBits) {
        attributes = value & 0xFFFF;
        block = value & (layout.valueMask & 0xFFFF);
    }
    if (static_cast<int64_t>(block & 0xFFFF) >= source.blockCount) {
        return;
    }
    // A tile has 64 pixels, so a 16 x 16 block has 256 >> 6 = 4 tiles and block 3 starts at tile
    // 12; block 16384 wraps to tile 0.
    uint32_t tilesPerBlock = (source.blockWidth * source.blockHeight) >> 6;
    uint32_t firstTile = (tilesPerBlock * block) & 0xFFFF;
    // Covers the whole block, so the tile pointer below stays within the span.
    if ((size_t{firstTile} + tilesPerBlock) * TILE_ENTRIES > source.tiles.size()) {
        return;
    }
    BlockLook look = LookOf(platform->modes[source.colourMode], layout, source.palette, attributes);
    int32_t width = static_cast<int32_t>(source.blockWidth);
    int32_t height = static_cast<int32_t>(source.blockHeight);
    const uint32_t* tile = source.tiles.data() + size_t{firstTile} * TILE_ENTRIES;
    // Tiles are read in stored order and only their destinations are mirrored: with width 16 and
    // hflip, tx 0 lands at dx 8 and tx 8 at dx 0.
    for (int32_t ty = 0; ty < height; ty += 8) {
        int32_t dy = look.vflip ? height - 8 - ty : ty;
        for (int32_t tx = 0; tx < width; tx += 8, tile += TILE_ENTRIES) {
            int32_t dx = look.hflip ? width - 8 - tx : tx;
            if (opaque) {
                BlitTile(x + dx, y + dy, 8, 8, tile, look.palette, look.hflip, look.vflip,
                         look.indexMask, alpha, look.entries);
            } else {
                BlitTileKeyed(x + dx, y + dy, 8, 8, tile, look.palette, look.hflip, look.vflip,
                              look.indexMask, alpha, look.entries);
            }
        }
    }
}
