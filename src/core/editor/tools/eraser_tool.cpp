// Eraser: a click or a drag sets the cells of the rectangle back to the empty value, on the
// linked planes or with Ctrl on the active one; one undo step.
#include <memory>
#include <optional>

#include "editor/editor.h"
#include "editor/eraser.h"
#include "editor/tools/tool_gesture.h"
#include "editor/tools/tool_preview.h"
#include "editor/tools/tool_set.h"

namespace {
constexpr uint32_t kEraserShade = 0x000000;  // black

class EraserTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {"eraser", "Erase",
                "Eraser (E): click or drag a rectangle to empty its cells (Ctrl: the active "
                "plane only)",
                'E'};
    }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        StartGesture(context, DragMode::Tool, pointer);
    }
    void Release(ToolContext& context, const ToolPointer& pointer) override {
        EraseRectangle(context.drag.startX, context.drag.startY, pointer.mapX, pointer.mapY,
                       pointer.ctrl);
    }
    void DrawPreview(const ToolContext& context, const ToolPointer& mouse) const override {
        if (context.drag.mode != DragMode::Tool) {
            if (std::optional<CellPoint> cell =
                    CellUnder(context, context.document.activePlane, mouse)) {
                ShadeCells(context, {cell->column, cell->row, cell->column, cell->row},
                           kEraserShade, 96);
            }
            return;
        }
        if (std::optional<CellRect> rect = DraggedCells(context, mouse)) {
            ShadeCells(context, *rect, kEraserShade, 96);
        }
    }
};
}  // namespace

std::unique_ptr<EditorTool> MakeEraserTool() {
    return std::make_unique<EraserTool>();
}
