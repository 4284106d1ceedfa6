// What tools share: starting and ending the gesture of a pressed button, the planes an edit
// acts on and the cell under the pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "editor/editor_view.h"
#include "editor/tools/editor_tool.h"
#include "editor/view_cells.h"

// Holds the mouse for the gesture `mode`: the press position, Ctrl, the start in map pixels.
void StartGesture(ToolContext& context, DragMode mode, const ToolPointer& pointer);
// Lets the mouse go.
void EndGesture(ToolContext& context);

// The planes an edit acts on: the active plane with Ctrl, else the first EDIT_LINKS planes of its
// link list (the active one first).
std::vector<int> EditedPlanes(const EditorDocument& document, bool onlyActive);
// The cell of `plane` under the pointer, when it lies in the plane's map.
std::optional<CellPoint> CellUnder(const ToolContext& context, int plane,
                                   const ToolPointer& pointer);
