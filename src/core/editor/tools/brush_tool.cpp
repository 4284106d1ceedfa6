// The left button's tool at start: a drag paints the brush (the clipboard tiled from the
// rectangle's top-left cell, or the current pattern) over the rectangle, on the linked planes
// or with Ctrl on the active one alone.
#include <memory>

#include "editor/editing_tools.h"
#include "editor/tools/tool_gesture.h"
#include "editor/tools/tool_set.h"

namespace {
class BrushTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {kBrushToolName, "Brush",
                "Brush (B): drag a rectangle to paint the brush over it (Ctrl: the active plane "
                "only)",
                'B'};
    }
    bool ShowsBrush() const override { return true; }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        StartGesture(context, DragMode::Brush, pointer);
    }
    void Release(ToolContext& context, const ToolPointer& pointer) override {
        PaintBrush(context.drag.startX, context.drag.startY, pointer.mapX, pointer.mapY,
                   pointer.ctrl);
    }
};
}  // namespace

std::unique_ptr<EditorTool> MakeBrushTool() {
    return std::make_unique<BrushTool>();
}
