// Drawing the editor's view: the map planes with the snap grid, the pattern panel, the cursor
// of the active map plane with its information box, and the composition of one frame. Each
// frame is drawn whole into MapEditor::view.target (the buffer, bufferWidth x bufferHeight) and
// view.panelTarget (the panel); nothing is kept between frames but the hover and message state.
// The clock is passed in (milliseconds), so any frame can be rendered.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/block_drawing.h"
#include "render/display_value.h"

// The plane's conditions as the display rule takes them.
std::vector<MapCondition> DisplayConditions(int plane);
// What DrawBlock needs for the plane, with its own palette unless another is given.
BlockSource PlaneBlockSource(int plane, std::span<const uint32_t> palette);
// The first column and row of `plane` in view at the active plane's scroll position:
// trunc(scroll x rate / cell size).
int32_t FirstColumn(int plane);
int32_t FirstRow(int plane);

// Draws the visible cells of map plane `plane` into the DrawTarget from its top-left corner,
// keyed, at `alpha` (0 opaque). In hex mode, unless graphicsOnly, the values are drawn as hex
// digits instead. The active plane also gets the snap grid when Editor.Grid is on.
void DrawMapPlane(int plane, std::span<const uint32_t> palette, int32_t alpha, bool graphicsOnly,
                  bool hexMode);
// The block chooser into view.panelTarget; elapsedMs moves the hover alpha.
void DrawPatternPanel(int64_t elapsedMs);
// Whether the panel would be drawn the same on the next tick: the mouse is not over it (where
// the hovered block pulses) and the hover alpha rests where no highlight is drawn.
bool PatternPanelAtRest();
// The brush, drag rectangle or selection under the mouse (buffer pixels) and the information
// box, at the pulse of tickMs. What they cover is left in view.schedule.cursor.
void DrawMapCursor(int32_t mouseX, int32_t mouseY, uint64_t tickMs, int64_t elapsedMs);
// Keeps the planes drawn so far (view.schedule.planes) when the map cursor is in the view, so
// that the next ticks can draw the cursor again alone (view_refresh.h).
void KeepPlanesForCursor();
// One whole frame at clock tickMs.
void ComposeView(uint64_t tickMs);
