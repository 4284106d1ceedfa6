/*
 * Draws one map plane into the render buffer, as blocks or as hex digits, and puts the snap grid
 * over it when it is the active plane. DrawMapPlane finds the visible cells from the scroll
 * position, adds the plane's value offset and passes each value through the display conditions
 * before drawing its block. The helpers for conditions, block source and first visible cell are
 * shared with the cursor drawing, which keeps both aligned.
 */
#include <cmath>

#include "base/settings.h"
#include "drawing/work_bitmap.h"
#include "editor/colour_blocks.h"
#include "editor/editor.h"
#include "editor/editor_rendering.h"
#include "editor/pixel_math.h"
#include "render/alpha_primitives.h"
#include "render/hex_digits.h"

namespace {
// Hex digits of the map cells are black.
constexpr uint32_t kHexInk = 0xFF000000;

// Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
uint32_t GridColourRef() {
    const Rgb8& c = Settings.editor.GridColor;
    return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
}

// The snap grid over the active plane, stopping one pixel short of the map's right and bottom
// edges.
void DrawSnapGrid(const MapPlane& plane) {
    const MapEditor& editor = CurrentEditor();
    // A grid finer than 4 pixels is not drawn; the test also keeps zero out of the remainders and
    // loop steps below.
    if (!Settings.editor.Grid || plane.snapWidth < 4 || plane.snapHeight < 4) {
        return;
    }
    // For cell sizes that are powers of two, the mask rounds down to a whole cell, as the cells
    // themselves are drawn: 37 & -16 is 32.
    const int32_t ox = TruncPixels(editor.view.scrollX * plane.scrollRateX) & -plane.cellWidth;
    const int32_t oy = TruncPixels(editor.view.scrollY * plane.scrollRateY) & -plane.cellHeight;
    int32_t limitX = editor.view.bufferWidth, limitY = editor.view.bufferHeight;
    if (ox + limitX >= plane.PixelWidth()) {
        limitX = plane.PixelWidth() - ox - 1;
    }
    if (oy + limitY >= plane.PixelHeight()) {
        limitY = plane.PixelHeight() - oy - 1;
    }
    // Starting at or before the buffer's edge keeps the lines on multiples of the snap size in the
    // map: offset 40 with snap 16 starts at -8, which is map pixel 32.
    for (int32_t y = -(oy % plane.snapHeight); y < limitY; y += plane.snapHeight) {
        for (int32_t x = -(ox % plane.snapWidth); x < limitX; x += plane.snapWidth) {
            DrawGridCell(x, y, plane.snapWidth, plane.snapHeight, GridColourRef(),
                         Settings.editor.AlphaGrid);
        }
    }
}
}  // namespace

std::vector<MapCondition> DisplayConditions(int plane) {
    std::vector<MapCondition> conditions;
    for (const PlaneCondition& c : CurrentEditor().planeConditions[size_t(plane)]) {
        conditions.push_back({c.low, c.high, c.Replacement(), c.doNotIncrement != 0});
    }
    return conditions;
}

// An empty palette stands for the plane's own. The source only views the palette, so the colours
// must outlive it.
BlockSource PlaneBlockSource(int plane, std::span<const uint32_t> palette) {
    const MapPlane& record = CurrentEditor().planes[size_t(plane)];
    BlockSource source;
    source.blockWidth = uint32_t(record.format.tileWidth);
    source.blockHeight = uint32_t(record.format.tileHeight);
    source.blockCount = record.blockCount;
    source.mapType = record.format.mapType;
    source.colourMode = record.format.colourMode;
    source.palette = palette.empty() ? std::span<const uint32_t>(record.palette) : palette;
    source.tiles = record.tiles;
    source.gbaBits = record.gbaBits;
    return source;
}

int32_t FirstColumn(int plane) {
    const MapEditor& editor = CurrentEditor();
    const MapPlane& record = editor.planes[size_t(plane)];
    // Truncated after the division, so the plane scrolls by whole cells: scroll 100 at rate 0.5
    // with 16-pixel cells gives column 3. The cell width must not be zero, which DrawMapPlane
    // checks before it calls this.
    return TruncPixels(editor.view.scrollX * record.scrollRateX / record.cellWidth);
}

int32_t FirstRow(int plane) {
    const MapEditor& editor = CurrentEditor();
    const MapPlane& record = editor.planes[size_t(plane)];
    return TruncPixels(editor.view.scrollY * record.scrollRateY / record.cellHeight);
}

void DrawMapPlane(int plane, std::span<const uint32_t> palette, int32_t alpha, bool graphicsOnly,
                  bool hexMode) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(plane)) {
        return;
    }
    const MapPlane& record = editor.planes[size_t(plane)];
    if (record.IsList() || record.cellWidth <= 0 || record.cellHeight <= 0) {
        return;
    }
    const BlockSource source = PlaneBlockSource(plane, palette);
    const std::vector<MapCondition> conditions = DisplayConditions(plane);
    const int32_t firstColumn = FirstColumn(plane), firstRow = FirstRow(plane);
    // The + 1 covers a cell cut by the buffer's edge: 100 pixels of 16-pixel cells need 7 columns.
    // Scrolled past the map's end, the count is zero or less and nothing is drawn.
    const int32_t columns =
        std::min(record.widthCells - firstColumn, editor.view.bufferWidth / record.cellWidth + 1);
    const int32_t rows =
        std::min(record.heightCells - firstRow, editor.view.bufferHeight / record.cellHeight + 1);
    // With gbaBits only the low ten bits are checked against the block count, so 0x1405 counts as
    // block 5, yet the whole value goes to the drawing call.
    const uint32_t tileMask = record.gbaBits ? 0x3FF : 0xFFFFFFFF;
    const bool digits = hexMode && !graphicsOnly;
    ColourBlocks colours(source, editor.view.expandTiles && !digits, editor.view.colourTiles);
    const HexCellLayout layout{record.cellWidth, record.cellHeight,
                               HexDigitsForMapType(record.format.mapType),
                               Settings.modehexa.FillZeros != 0};
    for (int32_t r = 0; r < rows; ++r) {
        const uint32_t* row =
            record.cells.data() + size_t(firstRow + r) * size_t(record.widthCells) + firstColumn;
        for (int32_t c = 0; c < columns; ++c) {
            const uint32_t v = row[c] + uint32_t(record.valueOffset);
            const int32_t x = c * record.cellWidth, y = r * record.cellHeight;
            if (digits) {
                DrawHexValue(x, y, v, kHexInk, layout);
                continue;
            }
            const int32_t d = MapDisplayValue(int32_t(v), conditions, record.displayMask);
            // Negative values and blocks beyond the tileset are left undrawn. Without the max, a
            // negative blockCount would become a huge unsigned limit and let every block through.
            if (d >= 0 && (uint32_t(d) & tileMask) < uint32_t(std::max(record.blockCount, 0))) {
                if (colours.Usable()) {
                    colours.Draw(x, y, uint32_t(d), alpha);
                } else {
                    DrawBlock(x, y, source, uint32_t(d), alpha, false);
                }
            }
        }
    }
    // Drawn after the cells, so the grid lies on top of them.
    if (plane == editor.activePlane) {
        DrawSnapGrid(record);
    }
}
