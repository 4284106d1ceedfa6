// What tools share: starting and ending the gesture of a pressed button, the planes an edit
// acts on and the value each receives, and the undo step that ends an edit.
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
// The value a one-value tool writes on the k-th edited plane: the first value of that plane's
// clipboard slot while a brush is held (nothing when the slot is not valid or is transparent),
// else the current pattern.
std::optional<uint32_t> BrushValueOf(const EditorDocument& document, size_t k, bool onlyActive);
// The cell of `plane` under the pointer, when it lies in the plane's map.
std::optional<CellPoint> CellUnder(const ToolContext& context, int plane,
                                   const ToolPointer& pointer);
// One undo step on each plane that changed.
void PushUndoOn(EditorDocument& document, const std::vector<int>& changedPlanes);
