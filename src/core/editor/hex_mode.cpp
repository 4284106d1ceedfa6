#include "editor/hex_mode.h"

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/hex_pattern.h"

void ToggleHexMode() {
    MapEditor& editor = CurrentEditor();
    bool entering = Settings.modehexa.Enabled == 0;
    Settings.modehexa.Enabled = entering ? 1 : 0;
    if (!editor.HasPlane(editor.activePlane) || editor.Active().IsList()) {
        return;
    }
    MapPlane& plane = editor.Active();
    plane.cellWidth = entering ? 16 : plane.format.tileWidth;
    plane.cellHeight = entering ? 16 : plane.format.tileHeight;
    // The plane's extent in pixels changed with its cells.
    ClampScroll();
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
