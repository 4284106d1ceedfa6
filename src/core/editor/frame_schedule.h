// What the editor's frames keep between timer ticks, so that a tick on which nothing the view
// shows has changed draws nothing, and a tick on which only the brush preview pulses draws the
// preview's rectangle again and nothing else. The window reads `changed` and `panelChanged`
// after each tick to copy and repaint only what was drawn.
#pragma once

#include <cstdint>

#include "drawing/work_bitmap.h"

// A rectangle of the view's buffer, in buffer pixels.
struct BufferRect {
    int32_t x = 0, y = 0, width = 0, height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    // Whether every pixel of `other` is inside this one (an empty `other` always is).
    bool Contains(const BufferRect& other) const;
    // The smallest rectangle holding both (an empty one adds nothing).
    BufferRect United(const BufferRect& other) const;
    // The part inside 0 <= x < width, 0 <= y < height.
    BufferRect Clipped(int32_t width, int32_t height) const;
    bool operator==(const BufferRect&) const = default;
};

struct FrameSchedule {
    // The next tick draws a whole frame: the view's state changed in a way its key may not show
    // (a dialog closed, the window was resized), or nothing was drawn yet.
    bool wholeFrameRequested = true;
    uint64_t shownState = 0;  // ViewStateKey() of the state the last whole frame showed
    // The last whole frame as it was before its cursor and messages were drawn over it, kept
    // while a map plane's cursor is in the view so that the cursor can be drawn again alone.
    WorkBitmap planes;
    bool planesKept = false;
    BufferRect cursor;  // what the map cursor and its information box covered on the last frame
    // The pulse level the cursor was last drawn at (-1: none yet), and the milliseconds of ticks
    // that left it as it was, still to be counted towards its information box.
    int32_t cursorPulseLevel = -1;
    int64_t cursorElapsedHeld = 0;
    // Pulse levels (of 0..255, which the pulse runs through twice a second) the level moves
    // before a resting cursor is drawn again: about 12 redraws a second instead of 100,
    // the same pulse to the eye at a fraction of the repaints. 0 draws it on every tick.
    int32_t pulseStep = 40;
    // What the last tick drew: the part of view.target drawn again (empty: none), and whether
    // view.panelTarget was drawn again.
    BufferRect changed;
    bool panelChanged = false;
    bool wholeFrame = false;  // the last tick drew a whole frame (ComposeView)

    // At the start of a tick: nothing drawn yet.
    void ClearDrawn() {
        changed = {};
        panelChanged = false;
        wholeFrame = false;
    }
};
