// Carries out what a script asked of one of the editor's windows (Editor.Move, Specimen.Move,
// Bits.Move): the monitor rule is the engine's, the monitors are the screens Qt knows.
#pragma once

class QWidget;
struct WindowGeometry;

// Applies `request` when it is pending, then marks it taken. A window of a fixed size
// (`takeSize` false) only moves. Returns whether the window was moved.
bool PlaceWindow(QWidget* window, WindowGeometry& request, bool takeSize = true);
