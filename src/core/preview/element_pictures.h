// Pictures of element data as the GBA shows them, drawn into PreviewBitmap (resized under the
// preview memory limit and selected as the DrawTarget). Every picture starts as the background
// colour, and transparent colours show it: in a paletted mode every palette entry with alpha 0
// is replaced by the background (for direct colour, every tile or bitmap pixel with alpha 0).
//
// Colours are pixel words 0xAARRGGBB. Each function returns the size of the picture as shown
// (pixels of the window): the bitmap's own size, times 16 for a palette. A picture that got no
// storage at all is shown as nothing (0 x 0).
#pragma once

#include <cstdint>
#include <span>

#include "render/block_drawing.h"

struct ShownSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ShownSize&) const = default;
};

// `count` colours, `width` to a row: colour i at (i mod width, i div width), one pixel each;
// the window magnifies it 16 times. A width below 1 counts as 1.
ShownSize PreviewPalette(std::span<const uint32_t> entries, int32_t count, int32_t width,
                         uint32_t background);

// The tileset's tiles (source.blockWidth x blockHeight each, source.blockCount of them) left to
// right and top to bottom, width / tile width to a row (at least one), drawn through the
// block drawer with their palette. In the banked mode tile t uses palette bank tileBanks[t]
// (bank 0 past its end, and where the palette has no such bank the tile is not drawn). The
// picture is `width` pixels wide, or one tile when tiles are wider.
ShownSize PreviewTileset(const BlockSource& source, int32_t width, uint32_t background,
                         std::span<const uint8_t> tileBanks = {});

// A bitmap of w x h values: looked up in the palette when the colour mode has one (entry 0
// shows the background), drawn where the colour is opaque (above 0x00FFFFFF).
ShownSize PreviewBitmapElement(std::span<const uint32_t> pixels, std::span<const uint32_t> palette,
                               int32_t w, int32_t h, int32_t colourMode, uint32_t background);

// A map of width x height entries, each drawn opaque as the editor draws a cell: with
// source.gbaBits the tile number is the entry's value field (the map layout's value mask) and
// its palette bank and mirror bits apply; without, the low 16 bits are the tile number. Tiles at or
// past source.blockCount stay in the background; only the cells that reach into the (possibly
// memory-limited) bitmap are drawn.
ShownSize PreviewMap(std::span<const uint32_t> map, int32_t width, int32_t height,
                     const BlockSource& source, uint32_t background);
