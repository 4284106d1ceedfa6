// What the mouse does to the cells of map planes: choosing the current pattern, copying a
// rectangle into the clipboard (the brush), painting the brush over a rectangle and pasting it
// back where it came from. Every edit acts on the planes of the active plane's link list (the
// first EDIT_LINKS of them) unless onlyActive is set, and ends with one undo snapshot on each of
// them, so that linked undo stays in step.
//
// Rectangles are given by two corners in map pixels of the active plane, in any order. A map
// pixel becomes a cell of plane k through the screen: the active plane's scroll offset
// (trunc(scroll x rate), rounded down to its snap spacing) is taken off, the result divided by
// k's cell size rounding toward minus infinity, and k's own first visible cell (trunc(scroll x
// k's rate / k's cell size)) added. Linked planes with other rates therefore receive the same
// screen rectangle.
#pragma once

#include <cstdint>
#include <optional>

#include "editor/view_cells.h"

// The cells of `plane` under the rectangle, ordered and clamped to the map; nothing when the
// rectangle lies wholly outside it.
std::optional<CellRect> PlaneCellRect(int32_t plane, int32_t x1, int32_t y1, int32_t x2,
                                      int32_t y2);
// The active plane's scroll offset: trunc(scroll x rate) rounded down to its snap spacing.
int32_t ActiveScrollOffsetX();
int32_t ActiveScrollOffsetY();
// The plane's first visible cell: trunc(scroll x the plane's rate / its cell size). The cell of
// a plane under screen pixel s is floor(s / cell size) + this.
struct MapPlane;
int32_t PlaneFirstCellX(const MapPlane& plane);
int32_t PlaneFirstCellY(const MapPlane& plane);
// The screen (buffer) position of a map pixel of the active plane.
int32_t ActiveScreenX(int32_t mapX);
int32_t ActiveScreenY(int32_t mapY);

// Stores the pattern masked for the active plane's map type, shows its bits and
// "Pattern: %i (%04x)".
void SetCurrentPattern(uint32_t value);
// A click on block `block` of the pattern panel: outside the tileset it only drops the
// clipboard; otherwise the block is mapped back through the plane's conditions and its value
// offset, becomes the current pattern, and the clipboard is dropped.
void PickPattern(int32_t block);
// The stored value that displays as `block` on the active plane (the inverse of the display
// conditions and of the value offset).
uint32_t StoredValueOfBlock(int32_t plane, int32_t block);
// The mouse wheel over the view: a held clipboard is only dropped; otherwise each step up
// lowers the pattern by 1 while it is at least 1, each step down raises it while it is below the
// map type's mask (in hex mode without those bounds, masked).
void WheelPattern(int32_t steps);

// Fills the clipboard from the rectangle: the active plane into slot 0 with onlyActive, else the
// k-th linked plane into slot k. A single cell copied from a plane without links (or with
// onlyActive) becomes the current pattern instead.
void CopySelection(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyActive);
// Writes the brush over the rectangle: the clipboard tiled from the rectangle's top-left cell
// (its transparent values skipped), or the current pattern when no clipboard is held. On a
// list plane the brush objects (or one object of the current pattern) are appended.
void PaintBrush(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyActive);
// Ctrl+V and "Paste" on a map plane: PaintBrush on the linked planes over the rectangle the
// clipboard was copied from, when the clipboard is at least 2 cells wide or high.
void PasteClipboard();

// Copies a rectangle of cells (within the plane, at most CLIP_SIZE each way) into clipboard
// slot `slot`, which then gives the clipboard its size.
void CopyCellsToSlot(int32_t plane, int32_t slot, const CellRect& rect);
// Writes a brush over a rectangle of cells within the plane: the clipboard slot tiled from the
// rectangle's top-left cell, transparent values skipped, or the current pattern without a slot.
struct ClipboardSlot;
struct MapPlane;
void PaintPlaneCells(MapPlane& plane, const CellRect& rect, const ClipboardSlot* slot);

// Empties the clipboard before a new copy: no size, no slot filled, not picked.
void EmptyClipboard();

// The clipboard slot that belongs to the active plane: the slot copied from it, else slot 0.
int32_t ActiveClipboardSlot();
struct EditorDocument;
int32_t ActiveClipboardSlotOf(const EditorDocument& document);
// Whether the clipboard value at (row, column) of a slot, or any value, is transparent
// (editor.invisibleblock, or 0 with editor.zeromask).
bool IsTransparentBrushValue(uint32_t value);
