#include "editor/hex_mode.h"

#include <algorithm>
#include <array>

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/hex_pattern.h"

namespace {
constexpr int32_t kHexCell = 16;

// The snap grid of each plane as hex mode found it. While the mode lasts the view raises the
// grid of the active plane to its 16 x 16 cells; leaving gives each plane back the grid it had,
// unless the person chose another one meanwhile (a grid that is no longer the raised one).
struct FoundGrid {
    bool kept = false;
    int32_t width = 0, height = 0;
};
std::array<FoundGrid, MAX_PLANES> foundGrids;

void KeepGrids() {
    const MapEditor& editor = CurrentEditor();
    for (int plane = 0; plane < MAX_PLANES; ++plane) {
        const MapPlane& record = editor.planes[size_t(plane)];
        foundGrids[size_t(plane)] = {editor.HasPlane(plane) && !record.IsList(), record.snapWidth,
                                     record.snapHeight};
    }
}

// The grid the plane had when the mode began, while its grid is still the raised one; else its
// own grid.
GridSize GridBeforeHexMode(int plane) {
    const MapPlane& record = CurrentEditor().planes[size_t(plane)];
    const FoundGrid& found = foundGrids[size_t(plane)];
    if (found.kept && !record.IsList() && record.snapWidth == std::max(found.width, kHexCell) &&
        record.snapHeight == std::max(found.height, kHexCell)) {
        return {found.width, found.height};
    }
    return {record.snapWidth, record.snapHeight};
}

void RestoreGrids() {
    MapEditor& editor = CurrentEditor();
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        const GridSize grid = GridBeforeHexMode(plane);
        editor.planes[size_t(plane)].snapWidth = grid.width;
        editor.planes[size_t(plane)].snapHeight = grid.height;
        foundGrids[size_t(plane)].kept = false;
    }
}
}  // namespace

void ToggleHexMode() {
    MapEditor& editor = CurrentEditor();
    bool entering = Settings.modehexa.Enabled == 0;
    Settings.modehexa.Enabled = entering ? 1 : 0;
    if (entering) {
        KeepGrids();
    } else {
        RestoreGrids();
    }
    if (!editor.HasPlane(editor.activePlane) || editor.Active().IsList()) {
        return;
    }
    MapPlane& plane = editor.Active();
    plane.cellWidth = entering ? kHexCell : plane.format.tileWidth;
    plane.cellHeight = entering ? kHexCell : plane.format.tileHeight;
    // The plane's extent in pixels changed with its cells.
    ClampScroll();
}

GridSize GridOutsideHexMode(int plane) {
    if (plane < 0 || plane >= MAX_PLANES) {
        return {};
    }
    if (!Settings.modehexa.Enabled) {
        const MapPlane& record = CurrentEditor().planes[size_t(plane)];
        return {record.snapWidth, record.snapHeight};
    }
    return GridBeforeHexMode(plane);
}

void ForgetHexModeGrids() {
    foundGrids.fill(FoundGrid{});
}

void SetHexMode(bool enabled) {
    if (enabled != (Settings.modehexa.Enabled != 0)) {
        ToggleHexMode();
    }
}

void SetPatternFromHexText(std::string_view text) {
    MapEditor& editor = CurrentEditor();
    SetCurrentPattern(PatternFromHexText(text, editor.Active().format.mapType));
}
