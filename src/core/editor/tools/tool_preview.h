// What tool previews draw over the active plane in the view's buffer (the drawing target): a
// shaded rectangle of cells and the cells of a mask, at the active plane's cell positions.
#pragma once

#include <cstdint>

#include "editor/tools/editor_tool.h"
#include "editor/view_cells.h"

struct CellMask;

// The active plane's cells between the gesture's start and the pointer, clamped to the map;
// nothing outside it.
std::optional<CellRect> DraggedCells(const ToolContext& context, const ToolPointer& pointer);
// Shades the cells of the active plane's rectangle with `colour` (0xBBGGRR, as the drawing
// primitives take it), blended at `alpha` (the colour's weight: 255 covers the cells).
void ShadeCells(const ToolContext& context, const CellRect& rect, uint32_t colour, int32_t alpha);
// Shades the visible cells of the active plane that the mask holds.
void ShadeMaskedCells(const ToolContext& context, const CellMask& mask, uint32_t colour,
                      int32_t alpha);
