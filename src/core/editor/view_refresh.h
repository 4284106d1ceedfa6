// The drawing of one timer tick: nothing when nothing the view shows has changed, the map
// cursor alone when only its pulse (or its information box) moved, else a whole frame
// (ComposeView). What was drawn is left in view.schedule.changed and panelChanged.
#pragma once

#include <cstdint>

// The next tick draws a whole frame. The window asks for one after a dialog closes or its size
// changes; changes of the editor's state are also seen by ViewStateKey.
void RequestWholeFrame();
// A digest of everything a whole frame depends on but the clock: scroll, layout, zoom, mouse,
// drag, planes (their sizes, settings and undo positions), brush, selection and the display
// settings. Equal keys on two ticks mean the same picture but for the pulsing highlights.
uint64_t ViewStateKey();
// One tick at clock tickMs (after the input model's own work of the tick).
void RefreshView(uint64_t tickMs);
