// Placing the editor's windows from the statements Editor.Move, Specimen.Move and Bits.Move:
// reading their numbers, and the monitor rule (a window is only moved where some monitor will
// show it, so a session saved with a monitor that is gone does not put a window out of sight).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct WindowGeometry;

// A monitor's rectangle, in the desktop's coordinates.
struct MonitorArea {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// "w, h" (size in place) or "w, h, x, y" (size and position); with `withMaximise`, a fifth
// argument that is true asks for the window maximised. Any other count of numbers: nothing.
// Positions may be negative (a monitor left of or above the primary one).
std::optional<WindowGeometry> ReadWindowGeometry(const char* arguments, bool withMaximise);
// "x, y": a position for a window of its own fixed size; the monitor rule is tried with the
// rectangle (x, y, width, height). Any other count of numbers: nothing.
std::optional<WindowGeometry> ReadWindowPosition(const char* arguments, int32_t width,
                                                 int32_t height);

// What a window does with a request: take its size, move, be maximised. A request from
// ReadWindowPosition carries the size only for the monitor rule: the window keeps its own.
struct WindowPlacement {
    bool resize = false, move = false, maximise = false;
};
// The size alone is always taken; a position (and the maximise flag) only when the requested
// rectangle touches a monitor, otherwise nothing changes.
WindowPlacement PlacementOf(const WindowGeometry& request,
                            const std::vector<MonitorArea>& monitors);
