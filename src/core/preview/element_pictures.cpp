/*
 * Draws palettes, tilesets, bitmaps and maps into the shared PreviewBitmap. Each drawing function
 * checks its sizes, lets StartPicture resize, select and clear the bitmap, and then paints only
 * what fits, because the memory limit can leave the bitmap smaller than asked. Transparent colours
 * are replaced by the background in copies of the palette or tiles, so the caller's data stays as
 * it was. Tilesets and maps go through DrawBlock, while palettes and bitmaps write their pixels
 * directly.
 */
#include "preview/element_pictures.h"

#include <algorithm>
#include <vector>

#include "drawing/work_bitmap.h"
#include "formats/platform.h"

namespace {
// Resizes PreviewBitmap (memory-limited), selects it and fills it with the background.
bool StartPicture(int64_t width, int64_t height, uint32_t background) {
    // Callers compute the size in 64 bits, so a product too large for the bitmap's 32-bit fields
    // is refused here before the casts below could cut it.
    if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) {
        return false;
    }
    bool sized = PreviewBitmap.Resize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    PreviewBitmap.Select();
    if (!sized || !PreviewBitmap.HasStorage()) {
        return false;
    }
    // Uses the bitmap's own size, not the size asked for, since the two differ when memory is
    // limited.
    FillRect(0, 0, PreviewBitmap.width, PreviewBitmap.height, background);
    return true;
}

ShownSize BitmapSize() {
    return ShownSize{PreviewBitmap.width, PreviewBitmap.height};
}

// Gives null without a platform or for a mode number out of range. Callers then treat the data as
// having neither banks nor a palette.
const ColourMode* ModeOf(int32_t colourMode) {
    const Platform* platform = Platforms.current;
    if (platform == nullptr || colourMode < 0 ||
        static_cast<size_t>(colourMode) >= platform->modes.size()) {
        return nullptr;
    }
    return &platform->modes[static_cast<size_t>(colourMode)];
}

// The palette entries from bank `bank` on in a banked mode (the palette itself otherwise).
std::span<const uint32_t> BankPalette(const BlockSource& source, uint8_t bank) {
    const ColourMode* mode = ModeOf(source.colourMode);
    if (bank == 0 || mode == nullptr || mode->paletteKind != PALETTE_BANKED ||
        mode->coloursPerBank <= 0) {
        return source.palette;
    }
    // With 16 colours to a bank, bank 3 starts at entry 48. A start at or past the end gives an
    // empty span, which PreviewTileset takes as the sign to skip the tile.
    const size_t first = size_t{bank} * static_cast<size_t>(mode->coloursPerBank);
    return first < source.palette.size() ? source.palette.subspan(first)
                                         : source.palette.subspan(0, 0);
}

bool ModeHasPalette(int32_t colourMode) {
    const ColourMode* mode = ModeOf(colourMode);
    return mode != nullptr && mode->paletteKind != PALETTE_DIRECT;
}

// The value field of the map type's entries (all bits when there is no platform).
uint32_t ValueMask(int32_t mapType) {
    const Platform* platform = Platforms.current;
    if (platform == nullptr || mapType < 0 || mapType >= 3) {
        return 0xFFFFFFFF;
    }
    return platform->mapLayouts[mapType].valueMask;
}

// Palette entries or direct colours with the transparent ones (alpha 0) in the background
// colour.
std::vector<uint32_t> ShownPalette(std::span<const uint32_t> palette, uint32_t background) {
    std::vector<uint32_t> shown(palette.begin(), palette.end());
    for (uint32_t& entry : shown) {
        if ((entry >> 24) == 0) {
            entry = background;
        }
    }
    return shown;
}

// The block source with the shown palette or, for direct colour, the shown tiles.
struct ShownSource {
    BlockSource source;
    std::vector<uint32_t> palette, tiles;
};

// The palette in the result's source is a view into the vector beside it. Moving a vector keeps
// its buffer, so the view survives the return, but a copy of the struct would still look into the
// first one's vector.
ShownSource Shown(const BlockSource& from, uint32_t background) {
    ShownSource shown{from, {}, {}};
    if (ModeHasPalette(from.colourMode)) {
        shown.palette = ShownPalette(from.palette, background);
        shown.source.palette = shown.palette;
    } else {
        shown.tiles = ShownPalette(from.tiles, background);
        shown.source.tiles = shown.tiles;
    }
    return shown;
}
}  // namespace

ShownSize PreviewPalette(std::span<const uint32_t> entries, int32_t count, int32_t width,
                         uint32_t background) {
    // A negative count becomes 0 and a count past the entries is cut to their number, so the loop
    // below can index entries freely.
    int64_t n = std::clamp<int64_t>(count, 0, static_cast<int64_t>(entries.size()));
    int64_t w = std::max(width, 1);
    // Rounds up: 20 colours at 16 to a row give (20 + 15) / 16 = 2 rows. With no colours the
    // picture still gets one row of background.
    int64_t rows = (n + w - 1) / w;
    if (!StartPicture(w, std::max<int64_t>(rows, 1), background)) {
        return {};
    }
    for (int64_t i = 0; i < n; ++i) {
        int64_t x = i % w, y = i / w;
        if (x < PreviewBitmap.width && y < PreviewBitmap.height) {
            uint32_t entry = entries[static_cast<size_t>(i)];
            // Any alpha other than 0 is shown as fully opaque.
            PreviewBitmap.Row(static_cast<int32_t>(y))[x] =
                (entry >> 24) == 0 ? background : (entry | 0xFF000000);
        }
    }
    return ShownSize{PreviewBitmap.width * 16, PreviewBitmap.height * 16};
}

ShownSize PreviewTileset(const BlockSource& source, int32_t width, uint32_t background,
                         std::span<const uint8_t> tileBanks) {
    int64_t tileW = source.blockWidth, tileH = source.blockHeight;
    // Besides setting the smallest tile, this keeps the divisions by the tile size below from
    // dividing by zero.
    if (tileW < 8 || tileH < 8) {
        return {};
    }
    int64_t tiles = std::max(source.blockCount, 0);
    int64_t pictureW = std::max<int64_t>(width, tileW);
    int64_t perRow = pictureW / tileW;
    // For 100 tiles of 16 x 16 in a width of 256 there are 16 to a row and (100 + 15) / 16 = 7
    // rows. A width narrower than a tile was raised to the tile's width, so perRow is at least 1.
    int64_t rows = std::max<int64_t>((tiles + perRow - 1) / perRow, 1);
    if (!StartPicture(pictureW, rows * tileH, background)) {
        return {};
    }
    ShownSource shown = Shown(source, background);
    // The loop passes plain tile numbers, not map entries, so no bits of t may be read as a
    // palette bank or mirror flags.
    shown.source.gbaBits = false;
    BlockSource inBank = shown.source;
    // Counts a partly visible last row: a bitmap 100 high with tiles of 16 gives 115 / 16 = 7
    // rows. Rows wholly below the bitmap are not visited.
    int64_t visibleRows = std::min(rows, (PreviewBitmap.height + tileH - 1) / tileH);
    for (int64_t t = 0; t < std::min(tiles, visibleRows * perRow); ++t) {
        int64_t x = (t % perRow) * tileW, y = (t / perRow) * tileH;
        const size_t at = static_cast<size_t>(t);
        const uint8_t bank = at < tileBanks.size() ? tileBanks[at] : 0;
        // Taken from shown.source each time. Starting from inBank would add the bank offsets up
        // from tile to tile.
        inBank.palette = BankPalette(shown.source, bank);
        if (bank != 0 && inBank.palette.empty()) {
            continue;  // the palette has no such bank
        }
        DrawBlock(static_cast<int32_t>(x), static_cast<int32_t>(y), inBank,
                  static_cast<uint32_t>(t), 0, true);
    }
    return BitmapSize();
}

ShownSize PreviewBitmapElement(std::span<const uint32_t> pixels, std::span<const uint32_t> palette,
                               int32_t w, int32_t h, int32_t colourMode, uint32_t background) {
    if (!StartPicture(w, h, background)) {
        return {};
    }
    bool indexed = ModeHasPalette(colourMode);
    std::vector<uint32_t> shownPalette = ShownPalette(palette, background);
    // Entry 0 shows the background even when its own alpha is not 0, which ShownPalette alone
    // would not do.
    if (!shownPalette.empty()) {
        shownPalette[0] = background;
    }
    int32_t rows = std::min(h, PreviewBitmap.height), columns = std::min(w, PreviewBitmap.width);
    for (int32_t y = 0; y < rows; ++y) {
        uint32_t* row = PreviewBitmap.Row(y);
        for (int32_t x = 0; x < columns; ++x) {
            // The index steps by the given w, not by the bitmap's width, so the rows stay aligned
            // when the bitmap was cut narrower.
            size_t at = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (at >= pixels.size()) {
                return BitmapSize();
            }
            uint32_t value = pixels[at];
            if (indexed) {
                // An index past the palette becomes 0, which fails the test below and leaves the
                // background in place.
                value = value < shownPalette.size() ? shownPalette[value] : 0;
            }
            if (value > 0x00FFFFFF) {
                row[x] = value;
            }
        }
    }
    return BitmapSize();
}

ShownSize PreviewMap(std::span<const uint32_t> map, int32_t width, int32_t height,
                     const BlockSource& source, uint32_t background) {
    int64_t tileW = source.blockWidth, tileH = source.blockHeight;
    if (tileW < 8 || tileH < 8 || width < 1 || height < 1) {
        return {};
    }
    // Widened before multiplying, so a large map reaches the size check in StartPicture with its
    // true size.
    if (!StartPicture(int64_t{width} * tileW, int64_t{height} * tileH, background)) {
        return {};
    }
    ShownSource shown = Shown(source, background);
    const uint32_t valueMask = ValueMask(source.mapType);
    // Raised to at least 0 because the comparison below is unsigned: a negative count would turn
    // into a huge one and let every tile number pass.
    const int32_t tileCount = std::max(source.blockCount, 0);
    int64_t columns = std::min<int64_t>(width, (PreviewBitmap.width + tileW - 1) / tileW);
    int64_t rows = std::min<int64_t>(height, (PreviewBitmap.height + tileH - 1) / tileH);
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t c = 0; c < columns; ++c) {
            size_t at = static_cast<size_t>(r * width + c);
            // A map with fewer entries than width x height ends the drawing here, and the cells
            // left keep the background.
            if (at >= map.size()) {
                return BitmapSize();
            }
            uint32_t value = map[at];
            if (!shown.source.gbaBits) {
                value &= 0xFFFF;
            } else if ((value & valueMask) >= static_cast<uint32_t>(tileCount)) {
                continue;  // the entry's value field names no tile
            }
            DrawBlock(static_cast<int32_t>(c * tileW), static_cast<int32_t>(r * tileH),
                      shown.source, value, 0, true);
        }
    }
    return BitmapSize();
}
