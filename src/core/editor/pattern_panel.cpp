/*
 * Draws the panel of a plane's blocks from which the current pattern stands out, and fades it with
 * the mouse. DrawPatternPanel clears the panel, advances view.hoverAlpha by the elapsed time and
 * then draws the visible rows with that alpha. PatternPanelAtRest uses the same fading step to
 * tell whether the alpha would still change.
 */
#include "drawing/work_bitmap.h"
#include "editor/editor.h"
#include "editor/editor_rendering.h"
#include "formats/platform.h"
#include "render/alpha_primitives.h"
#include "render/pulse.h"
#include "render/tile_blit.h"

namespace {
constexpr int32_t kRestingAlpha = 75;

// The panel's hover alpha follows the mouse: each 10 ms it rises while the mouse is over the
// panel, falls back to its resting level, or lower while a clipboard block is held.
int32_t NextHoverAlpha(int32_t alpha, bool inPanel, bool clipboardHeld) {
    if (inPanel) {
        return std::min(alpha + 5, 255);
    }
    if (!clipboardHeld) {
        // Approaches the resting level from either side, and the min and max stop it from
        // overshooting: 73 becomes 75, not 78.
        return alpha < kRestingAlpha ? std::min(alpha + 5, kRestingAlpha)
                                     : std::max(alpha - 5, kRestingAlpha);
    }
    // With a clipboard block held the alpha sinks until it is 25 or less, so the panel recedes
    // below its resting level.
    return alpha > 25 ? alpha - 5 : alpha;
}

void MoveHoverAlpha(EditorView& view, bool clipboardHeld, int64_t elapsedMs) {
    // Rounded up, so even 1 ms makes a step and 16 ms makes two.
    for (int64_t steps = (elapsedMs + 9) / 10; steps > 0; --steps) {
        view.hoverAlpha = NextHoverAlpha(view.hoverAlpha, view.mouseInPanel, clipboardHeld);
    }
}

// Block n's tiles start at pixel n x cellWidth x cellHeight of the tileset, 8 x 8 tiles in
// row-major order inside the block.
void DrawPanelBlock(const MapPlane& plane, int32_t block, int32_t x, int32_t y, int32_t alpha,
                    TileEntries entries) {
    const size_t first = size_t(block) * size_t(plane.cellWidth) * size_t(plane.cellHeight);
    const size_t tilesAcross = size_t(plane.cellWidth / 8);
    for (int32_t ty = 0; ty < plane.cellHeight; ty += 8) {
        for (int32_t tx = 0; tx < plane.cellWidth; tx += 8) {
            // With 16 x 16 cells, block 3 starts at pixel 768 and its bottom-right tile at 768 + 3
            // x 64 = 960. Later tiles start further on, so the first one past the end of the
            // tileset ends the block.
            const size_t start = first + (size_t(ty / 8) * tilesAcross + size_t(tx / 8)) * 64;
            if (start + 64 > plane.tiles.size()) {
                return;
            }
            BlitImageKeyed(x + tx, y + ty, 8, 8, plane.tiles.data() + start, plane.palette, alpha,
                           entries);
        }
    }
}
}  // namespace

bool PatternPanelAtRest() {
    MapEditor& editor = CurrentEditor();
    const EditorView& view = editor.view;
    if (view.mouseInPanel) {
        return false;
    }
    // Tries one step without storing it; an unchanged alpha means the fade is over. It then is at
    // most 75, where no pulsing highlight is drawn.
    return NextHoverAlpha(view.hoverAlpha, false, editor.clipboard.Held()) == view.hoverAlpha;
}

void DrawPatternPanel(int64_t elapsedMs) {
    MapEditor& editor = CurrentEditor();
    EditorView& view = editor.view;
    view.panelTarget.Select();
    FillRect(0, 0, view.panelWidth, view.bufferHeight, view.background);
    if (!editor.HasPlane(editor.activePlane)) {
        return;
    }
    const MapPlane& plane = editor.Active();
    if (plane.tiles.empty() || plane.cellWidth <= 0 || plane.cellHeight <= 0) {
        return;
    }
    const bool held = editor.clipboard.Held();
    MoveHoverAlpha(view, held, elapsedMs);
    const int32_t columns = std::max(view.panelWidth / plane.cellWidth, 1);
    // Block numbers here include valueOffset, as do hovered and pattern, so the three can be
    // compared. With 8 columns, 16-pixel cells, scroll 32 and offset 1, the first block is 2 x 8 +
    // 1 = 17.
    const int32_t first = (view.panelScroll / plane.cellHeight) * columns + plane.valueOffset;
    const int32_t hovered = ((view.panelScroll + view.panelMouseY) / plane.cellHeight) * columns +
                            view.panelMouseX / plane.cellWidth + plane.valueOffset;
    const int32_t pattern = int32_t(editor.currentPattern) + plane.valueOffset;
    const std::vector<ColourMode>& modes = CurrentPlatform().modes;
    // The mode number is checked against the platform's table first; one outside it counts as
    // indexed.
    const TileEntries entries =
        plane.format.colourMode >= 0 && size_t(plane.format.colourMode) < modes.size() &&
                modes[size_t(plane.format.colourMode)].paletteKind == PALETTE_DIRECT
            ? TileEntries::Direct
            : TileEntries::Indexed;
    const int32_t level = PulseLevel(view.lastTick);
    // Grows from 0 at the resting alpha to 90 at 255. The test for 76 in the loop skips the
    // highlights before this could be negative.
    const int32_t highlight = (view.hoverAlpha - 75) / 2;
    int32_t block = first;
    for (int32_t y = 0; y < view.bufferHeight && block < plane.blockCount; y += plane.cellHeight) {
        for (int32_t c = 0; c < columns && block < plane.blockCount; ++c, ++block) {
            const int32_t x = c * plane.cellWidth;
            const bool current = block == pattern;
            // The current pattern stays fully opaque until a clipboard block is held; then it
            // fades with the others.
            DrawPanelBlock(plane, block, x, y, current && !held ? 255 : view.hoverAlpha, entries);
            if (view.hoverAlpha < 76) {
                continue;
            }
            if (current) {
                FillRectAlpha(x, y, plane.cellWidth, plane.cellHeight,
                              PatternHighlightColour(level), highlight);
            }
            if (view.mouseInPanel && block == hovered) {
                FillRectAlpha(x, y, plane.cellWidth, plane.cellHeight, HoverHighlightColour(level),
                              highlight);
            }
        }
    }
}
