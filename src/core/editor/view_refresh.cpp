#include "editor/view_refresh.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "editor/editor.h"
#include "editor/editor_rendering.h"
#include "render/pulse.h"

bool BufferRect::Contains(const BufferRect& other) const {
    if (other.Empty()) {
        return true;
    }
    return !Empty() && other.x >= x && other.y >= y && other.x + other.width <= x + width &&
           other.y + other.height <= y + height;
}

BufferRect BufferRect::United(const BufferRect& other) const {
    if (other.Empty()) {
        return *this;
    }
    if (Empty()) {
        return other;
    }
    const int32_t left = std::min(x, other.x), top = std::min(y, other.y);
    const int32_t right = std::max(x + width, other.x + other.width);
    const int32_t bottom = std::max(y + height, other.y + other.height);
    return {left, top, right - left, bottom - top};
}

BufferRect BufferRect::Clipped(int32_t limitWidth, int32_t limitHeight) const {
    const int32_t left = std::clamp(x, 0, std::max(limitWidth, 0));
    const int32_t top = std::clamp(y, 0, std::max(limitHeight, 0));
    const int32_t right = std::clamp(int64_t(x) + width, int64_t(0), int64_t(limitWidth));
    const int32_t bottom = std::clamp(int64_t(y) + height, int64_t(0), int64_t(limitHeight));
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

namespace {
bool HasActive() {
    const MapEditor& editor = CurrentEditor();
    return editor.HasPlane(editor.activePlane);
}

// Whether the map cursor (brush preview, drag rectangle, information box) is drawn this frame.
bool MapCursorShown() {
    const MapEditor& editor = CurrentEditor();
    const EditorView& view = editor.view;
    return HasActive() && !editor.Active().IsList() && view.mouseX >= 0 && view.mouseY >= 0 &&
           view.mouseX < view.bufferWidth && view.mouseY < view.bufferHeight;
}

// What changes from tick to tick over the whole view, with no change of state: the messages
// age and fade, and on an active object list the selected objects and the cursor pulse.
bool WholeFrameAnimates() {
    const MapEditor& editor = CurrentEditor();
    if (!editor.messages.Lines().empty()) {
        return true;
    }
    if (HasActive() && editor.Active().IsList()) {
        return editor.view.mouseInView || !editor.selection.selectedObjects.empty();
    }
    return false;
}

// Copies `area` of the kept planes back into the view's buffer.
void RestorePlanes(const BufferRect& area) {
    EditorView& view = CurrentEditor().view;
    const WorkBitmap& planes = view.schedule.planes;
    const BufferRect part = area.Clipped(std::min(planes.width, view.target.width),
                                         std::min(planes.height, view.target.height));
    for (int32_t y = part.y; y < part.y + part.height; ++y) {
        std::memcpy(view.target.Row(y) + part.x, planes.Row(y) + part.x,
                    size_t(part.width) * sizeof(uint32_t));
    }
}

// Whether a resting cursor needs drawing again on this tick: its pulse moved a step, or its
// information box is due to appear with the time held back.
bool RestingCursorDue(uint64_t tickMs, int64_t elapsedMs) {
    const EditorView& view = CurrentEditor().view;
    const FrameSchedule& schedule = view.schedule;
    if (schedule.cursorPulseLevel < 0 ||
        std::abs(PulseLevel(tickMs) - schedule.cursorPulseLevel) >= schedule.pulseStep) {
        return true;
    }
    const int64_t counter =
        int64_t(view.hoverCounter) + (schedule.cursorElapsedHeld + elapsedMs) / 10;
    const bool boxNow = view.hoverCounter >= Settings.editor.popuptime;
    const bool boxThen = counter >= Settings.editor.popuptime;
    return Settings.editor.popupinfos && boxNow != boxThen;
}

// The map cursor drawn again alone over the kept planes: what it covered on the last frame is
// put back first, and what it covers now is put back too before it is drawn when that is more.
void RedrawMapCursor(uint64_t tickMs, int64_t elapsedMs) {
    EditorView& view = CurrentEditor().view;
    FrameSchedule& schedule = view.schedule;
    const BufferRect before = schedule.cursor;
    view.target.Select();
    RestorePlanes(before);
    DrawMapCursor(view.mouseX, view.mouseY, tickMs, elapsedMs);
    BufferRect drawn = before.United(schedule.cursor);
    if (!before.Contains(schedule.cursor)) {
        RestorePlanes(drawn);
        DrawMapCursor(view.mouseX, view.mouseY, tickMs, 0);
        drawn = drawn.United(schedule.cursor);
    }
    schedule.changed = drawn;
}
}  // namespace

void RequestWholeFrame() {
    CurrentEditor().view.schedule.wholeFrameRequested = true;
}

void KeepPlanesForCursor() {
    EditorView& view = CurrentEditor().view;
    FrameSchedule& schedule = view.schedule;
    schedule.planesKept = false;
    if (!MapCursorShown() || !view.target.HasStorage()) {
        return;
    }
    if (!schedule.planes.Resize(view.target.width, view.target.height, true) ||
        schedule.planes.stride != view.target.stride || schedule.planes.rows != view.target.rows) {
        return;
    }
    std::memcpy(schedule.planes.pixels, view.target.pixels,
                size_t(view.target.stride) * size_t(view.target.rows) * sizeof(uint32_t));
    schedule.planesKept = true;
}

void RefreshView(uint64_t tickMs) {
    MapEditor& editor = CurrentEditor();
    EditorView& view = editor.view;
    FrameSchedule& schedule = view.schedule;
    schedule.ClearDrawn();
    const uint64_t key = ViewStateKey();
    const bool cursor = MapCursorShown();
    if (schedule.wholeFrameRequested || key != schedule.shownState || view.firstFrame ||
        WholeFrameAnimates() || (cursor && !schedule.planesKept)) {
        ComposeView(tickMs);
        schedule.cursorPulseLevel = PulseLevel(tickMs);
        schedule.cursorElapsedHeld = 0;
        schedule.shownState = key;
        schedule.wholeFrameRequested = false;
        return;
    }
    const int64_t elapsed = int64_t(tickMs - view.lastTick);
    view.lastTick = tickMs;
    if (!Settings.modehexa.Enabled && !PatternPanelAtRest()) {
        DrawPatternPanel(elapsed);
        schedule.panelChanged = true;
    }
    if (!cursor) {
        return;
    }
    if (!RestingCursorDue(tickMs, elapsed)) {
        schedule.cursorElapsedHeld += elapsed;
        return;
    }
    RedrawMapCursor(tickMs, elapsed + schedule.cursorElapsedHeld);
    schedule.cursorElapsedHeld = 0;
    schedule.cursorPulseLevel = PulseLevel(tickMs);
}
