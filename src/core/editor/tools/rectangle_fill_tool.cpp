// Rectangle fill: a drag fills the rectangle with the brush tiled from its top-left cell, on the
// linked planes or with Ctrl on the active one; the rectangle previews the cells it will hold.
// One undo step.
#include <memory>

#include "editor/cell_fill.h"
#include "editor/tools/tool_gesture.h"
#include "editor/tools/tool_set.h"

namespace {
class RectangleFillTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {"rectangle", "Rect",
                "Rectangle fill (R): drag a rectangle to fill it with the brush (Ctrl: the "
                "active plane only)",
                'R'};
    }
    bool ShowsBrush() const override { return true; }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        // The brush gesture: the cursor previews the brush over the dragged rectangle.
        StartGesture(context, DragMode::Brush, pointer);
    }
    void Release(ToolContext& context, const ToolPointer& pointer) override {
        FillRectangle(context.drag.startX, context.drag.startY, pointer.mapX, pointer.mapY,
                      pointer.ctrl);
    }
};
}  // namespace

std::unique_ptr<EditorTool> MakeRectangleFillTool() {
    return std::make_unique<RectangleFillTool>();
}
