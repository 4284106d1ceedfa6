// The specimen map: one or more open planes shown unzoomed as a catalogue of ready-made pieces,
// from which a rectangle is picked into the clipboard slots (slot k takes the k-th specimen
// plane), so a piece made of several planes is painted with one drag in the main view.
//
// Each specimen plane is read within its own size (a cell outside it counts as the invisible
// value) and object list planes are passed over. Positions given to the mouse functions are
// client pixels of the specimen window.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "editor/editor_input.h"

struct EditorDocument;

// Appends the plane to the specimen (at most MAX_SPECIMEN planes; others, planes that are not
// open and planes already listed are ignored), hides it in the main view and takes the
// specimen's size and cell size from it.
void AddSpecimenPlane(int32_t plane);
// Whether the specimen window is to be seen: it exists (from the editor's opening), specimen.show
// is on, and it has planes to show (an empty specimen would only be an empty window).
bool SpecimenWindowWanted();
// Whether the "Specimen map" item and Ctrl+P have a window to show or hide.
bool SpecimenWindowAvailable();
// Ctrl+P and the "Specimen map" item: specimen.show is switched; with no plane in the specimen
// a message says where planes are chosen instead.
void ToggleSpecimenWindow();
// The window's close command: it is only hidden, and specimen.show is cleared.
void CloseSpecimenWindow();

// The window's client area changed: the render target takes its size.
void ResizeSpecimen(int32_t clientWidth, int32_t clientHeight);
// Draws the visible cells and the selection into the specimen's render target.
void DrawSpecimen();

// Scrolls to (column, row), kept within the specimen; any scroll lets go of a picked piece.
void ScrollSpecimenTo(int32_t column, int32_t row);
void ScrollSpecimenBy(int32_t columns, int32_t rows);
// A line of the scroll bars and of a wheel notch.
constexpr int32_t kSpecimenLineCells = 2;
// The scroll bars: a line is 2 cells, a page 16; the thumb gives its column or row.
void ScrollSpecimen(ScrollAxis axis, ScrollAction action, int32_t position = 0);

// The slot plane (ToolsState::slotPlane) of a clipboard slot picked from the specimen: the
// piece belongs to no plane of the main view until it is painted.
constexpr int32_t kSpecimenSlot = -2;
// Whether the clipboard holds a piece picked from the specimen (a later copy replaces it).
bool SpecimenPieceHeld();
bool SpecimenPieceHeld(const EditorDocument& document);
// The planes such a piece paints, slot k on the k-th: the active plane first, whose piece it is
// (the one the brush shows), then the other planes of its link list in their order (at most
// EDIT_LINKS in all).
std::vector<int> SpecimenPiecePlanes();
std::vector<int> SpecimenPiecePlanes(const EditorDocument& document);

// Picking a piece with either button.
void SpecimenButtonDown(int32_t x, int32_t y);
void SpecimenMouseMove(int32_t x, int32_t y);
// Ends the selection and, when the rectangle lies within the specimen, fills the clipboard.
void SpecimenButtonUp(int32_t x, int32_t y);
// The 100 ms timer while a selection is dragged outside the client area: scrolls towards the
// mouse by 2 cells per 100 ms elapsed (8 with Shift).
void SpecimenAutoScroll(int32_t elapsedMs, bool shift);

// The ordered rectangle from the start cell to the mouse cell, in specimen cells; whether it
// passes the specimen's right or bottom edge.
struct SpecimenRect {
    int32_t column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    bool outside = false;
};
SpecimenRect SpecimenSelection();
// The value specimen plane `k` holds at a cell: nothing outside its own size or for a list plane.
std::optional<uint32_t> SpecimenCell(int32_t k, int32_t column, int32_t row);
// The same, with the invisible value (editor.invisibleblock) where there is nothing.
uint32_t SpecimenValue(int32_t k, int32_t column, int32_t row);
