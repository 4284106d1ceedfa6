/*
 * Draws map blocks from ready-made colour images instead of looking up palette entries at every
 * draw. The constructor checks that the mode, sizes and palette suit this and copies the map
 * layout's masks; Draw then splits a value into block, bank and mirror flags, has Image build that
 * block on first use, and blits it with 0 as the transparent key. Images are kept per palette bank
 * in storage owned by the caller, so that storage must outlive the object.
 */
#include "editor/colour_blocks.h"

#include "formats/platform.h"
#include "render/tile_blit.h"

namespace {
constexpr uint32_t kTileEntries = 64;

bool HasDirectMode(const Platform& platform) {
    for (const ColourMode& mode : platform.modes) {
        if (mode.paletteKind == PALETTE_DIRECT) {
            return true;
        }
    }
    return false;
}

// Multiples of 8 give whole tiles, and the 4096 limit keeps width times height at 16777216 at
// most, well inside 32 bits.
bool DrawableSize(uint32_t size) {
    return size > 0 && size % 8 == 0 && size <= 4096;
}
}  // namespace

ColourBlocks::ColourBlocks(const BlockSource& source, bool enabled,
                           std::array<std::vector<uint32_t>, 16>& storage)
    : source_(source), storage_(storage) {
    const Platform* platform = Platforms.current;
    if (!enabled || platform == nullptr || source.colourMode < 0 ||
        size_t(source.colourMode) >= platform->modes.size() || source.mapType < 0 ||
        source.mapType >= 3 || !DrawableSize(source.blockWidth) ||
        !DrawableSize(source.blockHeight) || source.blockCount <= 0 || !HasDirectMode(*platform)) {
        return;
    }
    const ColourMode& mode = platform->modes[size_t(source.colourMode)];
    if (mode.paletteKind == PALETTE_DIRECT) {
        return;
    }
    banked_ = mode.paletteKind == PALETTE_BANKED && mode.coloursPerBank > 0;
    coloursPerBank_ = banked_ ? uint32_t(mode.coloursPerBank) : 0;
    // With 16 colours per bank the mask is 15 and 16 banks need 256 palette entries; with no banks
    // the mask spans the whole palette.
    indexMask_ = banked_ ? coloursPerBank_ - 1 : uint32_t(mode.maxColours - 1);
    const size_t used = banked_ ? 16 * size_t(coloursPerBank_) : size_t(indexMask_) + 1;
    if (used > source.palette.size()) {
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
    hMirror_ = layout.hMirrorMask;
    vMirror_ = layout.vMirrorMask;
    blockEntries_ = source.blockWidth * source.blockHeight;
    tilesPerBlock_ = blockEntries_ >> 6;
    tilesAcross_ = source.blockWidth / 8;
    // Set only once every check has passed. Draw does not test it.
    usable_ = true;
}

// Block `block` (its number's low 16 bits, below the block count) as a row-major image of
// blockWidth x blockHeight colours, from its tiles in the order DrawBlock places them.
const uint32_t* ColourBlocks::Image(uint32_t bank, uint32_t block, uint32_t firstTile) {
    std::vector<uint32_t>& pixels = storage_[bank];
    std::vector<uint8_t>& done = done_[bank];
    // The first use of a bank sizes its storage for all blocks. Pixels left from earlier use of
    // the storage do no harm, because done starts at 0 and each block is rebuilt before it is
    // read.
    if (done.empty()) {
        pixels.resize(size_t(source_.blockCount) * blockEntries_);
        done.assign(size_t(source_.blockCount), 0);
    }
    uint32_t* const image = pixels.data() + size_t(block) * blockEntries_;
    if (done[block]) {
        return image;
    }
    done[block] = 1;
    // Locals: the stores below could otherwise be taken to change the mask.
    const uint32_t* const palette = source_.palette.data() + size_t(bank) * coloursPerBank_;
    const uint32_t mask = indexMask_, width = source_.blockWidth;
    for (uint32_t t = 0; t < tilesPerBlock_; ++t) {
        const uint32_t* tile = source_.tiles.data() + size_t(firstTile + t) * kTileEntries;
        // A 16 x 16 block has 4 tiles, 2 across, so tile 3 starts at row 8, column 8.
        uint32_t* corner = image + (t / tilesAcross_) * 8 * width + (t % tilesAcross_) * 8;
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                const uint32_t entry = tile[y * 8 + x];
                // Only a raw entry of 0 becomes the key; the test comes before masking, so entry
                // 16 with mask 15 still gives the bank's colour 0.
                corner[y * width + x] = entry == 0 ? 0 : palette[entry & mask];
            }
        }
    }
    return image;
}

void ColourBlocks::Draw(int32_t x, int32_t y, uint32_t value, int32_t alpha) {
    // The value read as DrawBlock reads it; what it would not draw is not drawn.
    const uint32_t attributes = source_.gbaBits ? value & 0xFFFF : 0;
    const uint32_t block = source_.gbaBits ? value & valueMask_ : value;
    if (int64_t(block & 0xFFFF) >= source_.blockCount) {
        return;
    }
    // Tile numbers wrap at 65536, so they depend on the block number's low 16 bits only.
    const uint32_t firstTile = (tilesPerBlock_ * block) & 0xFFFF;
    // All of the block's tiles must lie inside the tile data, since Image reads them without
    // further checks.
    if ((size_t(firstTile) + tilesPerBlock_) * kTileEntries > source_.tiles.size()) {
        return;
    }
    // Shifting a 32-bit value by 32 or more is undefined, so such a layout uses bank 0. With mask
    // 0xF000 and shift 12, attributes 0x3005 give bank 3.
    const uint32_t bank =
        banked_ && paletteShift_ < 32 ? (attributes & paletteMask_) >> paletteShift_ : 0;
    // Storage exists for 16 banks only; a higher one is drawn directly, without a kept image.
    if (bank >= storage_.size()) {
        DrawBlock(x, y, source_, value, alpha, false);
        return;
    }
    const uint32_t* image = Image(bank, block & 0xFFFF, firstTile);
    // Mirroring is left to the blit, so one image serves all four orientations. An alpha of 0 is
    // passed on as 256.
    BlitTileKeyed(x, y, int32_t(source_.blockWidth), int32_t(source_.blockHeight), image, {},
                  (attributes & hMirror_) != 0, (attributes & vMirror_) != 0, 0xFFFFFFFF,
                  alpha == 0 ? 256 : alpha, TileEntries::Direct);
}
