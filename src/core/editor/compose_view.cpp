/*
 * Draws one whole frame of the editor view. ComposeView updates the frame clock, draws the pattern
 * panel outside hex mode, then selects and clears the view's buffer and draws from back to front:
 * the other visible planes, the active plane with its tool preview, the cursor and the messages.
 * It ends by marking the whole buffer as changed in the view's schedule.
 */
#include "base/settings.h"
#include "drawing/work_bitmap.h"
#include "editor/editor.h"
#include "editor/editor_rendering.h"
#include "editor/list_drawing.h"
#include "editor/tool_input.h"

namespace {
constexpr uint32_t kHexBackground = 0xFFFFFFFF;

// Without multipalettes, the other planes are shown in the active plane's colours. The span refers
// to the plane's own palette and must not outlive a change to it.
std::span<const uint32_t> PaletteFor(int plane) {
    MapEditor& editor = CurrentEditor();
    const int owner = Settings.maps.multipalettes ? plane : editor.activePlane;
    return editor.planes[size_t(owner)].palette;
}

void DrawPlane(int plane, int32_t alpha, bool graphicsOnly, bool hexMode) {
    MapEditor& editor = CurrentEditor();
    const MapPlane& record = editor.planes[size_t(plane)];
    if (!record.IsList()) {
        DrawMapPlane(plane, PaletteFor(plane), alpha, graphicsOnly, hexMode);
    } else {
        DrawListPlane(PaletteFor(plane).data(), editor.view.scrollX, editor.view.scrollY, alpha,
                      plane);
    }
}

void DrawActivePlane(bool hexMode) {
    MapEditor& editor = CurrentEditor();
    const int active = editor.activePlane;
    // The foreground alpha applies only when there is another plane to blend with; a single plane
    // is drawn with alpha 0.
    const bool blend = editor.planeCount > 1 && Settings.maps.Transparency;
    const int32_t alpha = blend ? Settings.maps.AlphaForeground : 0;
    if (editor.Active().IsList()) {
        // A list plane has no hex form and gets no tool preview.
        DrawPlane(active, alpha, false, false);
        return;
    }
    if (hexMode && Settings.modehexa.ActiveMap) {
        // In hex mode the graphics go down first with their own alpha, so that the second call
        // draws the hex view over them.
        DrawMapPlane(active, PaletteFor(active), Settings.maps.AlphaHex, true, true);
    }
    DrawMapPlane(active, PaletteFor(active), alpha, false, hexMode);
    // The tool's preview belongs to the planes' picture: it changes with the pointer's cell, the
    // tool and the gesture, each of which draws a whole frame (view_state_key.cpp).
    DrawToolPreview();
}

void DrawActiveCursor(uint64_t tickMs, int64_t elapsedMs) {
    MapEditor& editor = CurrentEditor();
    if (!editor.Active().IsList()) {
        DrawMapCursor(editor.view.mouseX, editor.view.mouseY, tickMs, elapsedMs);
    } else {
        DrawListCursor(editor.view.mouseX, editor.view.mouseY);
    }
}
}  // namespace

void ComposeView(uint64_t tickMs) {
    MapEditor& editor = CurrentEditor();
    EditorView& view = editor.view;
    // lastTick means nothing before the first frame, so that frame reports no elapsed time.
    const int64_t elapsed = view.firstFrame ? 0 : int64_t(tickMs - view.lastTick);
    view.firstFrame = false;
    view.lastTick = tickMs;
    const bool hexMode = Settings.modehexa.Enabled != 0;
    if (!hexMode) {
        // Has to come before the view's buffer is selected, as everything after that selection is
        // drawn for the view.
        DrawPatternPanel(elapsed);
    }
    view.target.Select();
    FillRect(0, 0, view.bufferWidth, view.bufferHeight, hexMode ? kHexBackground : view.background);
    if (editor.HasPlane(editor.activePlane)) {
        // The other planes always show their graphics, under the active one.
        for (int i = 0; i < editor.planeCount; ++i) {
            if (i == editor.activePlane || !editor.visibleFlag[size_t(i)]) {
                continue;
            }
            const int32_t alpha = !Settings.maps.Transparency ? 0
                                  : hexMode                   ? Settings.maps.AlphaHex
                                                              : Settings.maps.AlphaGfx;
            DrawPlane(i, alpha, false, false);
        }
        DrawActivePlane(hexMode);
        // Placed between the planes and the cursor, so that what is kept holds the tool preview
        // but no cursor or messages.
        KeepPlanesForCursor();
        DrawActiveCursor(tickMs, elapsed);
    } else {
        // With no active plane nothing was drawn to keep, and the flag must not vouch for an
        // earlier frame's picture.
        view.schedule.planesKept = false;
    }
    editor.messages.DrawMessages(elapsed);
    view.schedule.changed = {0, 0, view.bufferWidth, view.bufferHeight};
    // The panel was redrawn only outside hex mode.
    view.schedule.panelChanged = !hexMode;
    view.schedule.wholeFrame = true;
}
