// Select same: a click selects every cell of the active plane holding the value under the
// pointer; the selection is drawn while the tool is current, and Delete empties its cells
// (selection_erase.h). A click outside the map clears it.
#include <memory>
#include <optional>

#include "editor/cell_mask.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/selection_erase.h"
#include "editor/tools/tool_gesture.h"
#include "editor/tools/tool_preview.h"
#include "editor/tools/tool_set.h"
#include "render/message_list.h"

namespace {
constexpr uint32_t kSelectionShade = 0x0000FF;  // red

// Keeps no state of its own: the selection lives in the document's cellSelection, which Release
// fills and both Key and DrawPreview work from.
class SelectSameTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {"select-same", "Same",
                "Select same (A): click a cell to select every cell holding its value; Delete "
                "empties them",
                'A'};
    }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        StartGesture(context, DragMode::Tool, pointer);
    }
    // The selection is made from the cell under the pointer when the button comes up; the press
    // only starts the gesture, so a drag selects by its end point. Ctrl has no effect here, as
    // only the active plane is read.
    void Release(ToolContext& context, const ToolPointer& pointer) override {
        EditorDocument& document = context.document;
        CellSelection& selection = document.cellSelection;
        const std::optional<CellPoint> cell = CellUnder(context, document.activePlane, pointer);
        if (!cell) {
            // Plane, value and mask are reset together, so no part of the former selection
            // outlives the others.
            selection = CellSelection{};
            return;
        }
        const MapPlane& plane = document.Active();
        selection.plane = document.activePlane;
        // Cells are stored row by row: in a plane 10 cells wide, column 3 of row 2 is cells[2 * 10
        // + 3], or cells[23]. CellUnder has already checked that the cell lies in the plane.
        selection.value =
            plane.cells[size_t(cell->row) * size_t(plane.widthCells) + size_t(cell->column)];
        selection.cells = CellsHoldingValue(plane, selection.value);
        context.messages.ShowMessageKeyed("Selected: %lli cells of %u",
                                          static_cast<long long>(selection.cells.count),
                                          selection.value);
    }
    // Delete empties the selected cells while the selection is in sight.
    bool Key(ToolContext& context, EditorKey key) override {
        if (key != EditorKey::Delete) {
            return false;
        }
        if (const int64_t erased = EraseCellSelection(context.document)) {
            context.messages.ShowMessageKeyed("Erased: %lli cells", static_cast<long long>(erased));
        }
        // Delete counts as used even when no cell was erased, so its own meaning in the editor
        // does not run while this tool is current.
        return true;
    }
    void DrawPreview(const ToolContext& context, const ToolPointer&) const override {
        const EditorDocument& document = context.document;
        const CellSelection& selection = document.cellSelection;
        const MapPlane& plane = document.Active();
        // The mask is laid out for the plane it was taken from. After a change of active plane or
        // of map size its columns and rows would point at other cells, so nothing is drawn.
        if (selection.Empty() || selection.plane != document.activePlane ||
            selection.cells.width != plane.widthCells ||
            selection.cells.height != plane.heightCells) {
            return;
        }
        ShadeMaskedCells(context, selection.cells, kSelectionShade, 128);
    }
};
}  // namespace

std::unique_ptr<EditorTool> MakeSelectSameTool() {
    return std::make_unique<SelectSameTool>();
}
