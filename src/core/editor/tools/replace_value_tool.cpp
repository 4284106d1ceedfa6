// Replace: a click replaces every use, over the whole map, of the value under the pointer by the
// brush's value, on the linked planes (each plane its own value under the pointer and its own
// clipboard slot) or with Ctrl on the active one; one undo step.
#include <memory>
#include <optional>

#include "editor/brush_planes.h"
#include "editor/editor.h"
#include "editor/tools/tool_gesture.h"
#include "editor/tools/tool_set.h"
#include "editor/value_uses.h"
#include "render/message_list.h"

namespace {
class ReplaceValueTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {"replace", "Repl.",
                "Replace (W): click a cell to replace every use of its value by the brush's value "
                "(Ctrl: the active plane only)",
                'W'};
    }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        StartGesture(context, DragMode::Tool, pointer);
    }
    void Release(ToolContext& context, const ToolPointer& pointer) override {
        EditorDocument& document = context.document;
        int64_t changed = 0;
        for (const BrushPlane& target : BrushPlanes(pointer.ctrl)) {
            MapPlane& plane = document.planes[size_t(target.plane)];
            const std::optional<CellPoint> cell = CellUnder(context, target.plane, pointer);
            if (plane.IsList() || !cell) {
                continue;
            }
            const uint32_t from =
                plane.cells[size_t(cell->row) * size_t(plane.widthCells) + size_t(cell->column)];
            const uint32_t to = target.slot ? target.slot->At(0, 0) : document.currentPattern;
            changed += ReplaceValueOnCells(plane, from, to);
        }
        FinishCellEdit(document.activePlane, changed > 0);
        context.messages.ShowMessageKeyed("Replaced: %lli cells", static_cast<long long>(changed));
    }
};
}  // namespace

std::unique_ptr<EditorTool> MakeReplaceValueTool() {
    return std::make_unique<ReplaceValueTool>();
}
