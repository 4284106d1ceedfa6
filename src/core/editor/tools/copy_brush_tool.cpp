// The right button's tool: a drag copies the rectangle of the linked planes (or with Ctrl of the
// active one) into the clipboard, which becomes the brush; one cell of a plane without links
// becomes the current pattern.
#include <memory>

#include "editor/editing_tools.h"
#include "editor/tools/tool_gesture.h"
#include "editor/tools/tool_set.h"

namespace {
class CopyBrushTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {kCopyBrushToolName, "Copy",
                "Copy brush (O, and always the right button): drag a rectangle to take it as "
                "the brush",
                'O'};
    }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        StartGesture(context, DragMode::Selection, pointer);
    }
    void Release(ToolContext& context, const ToolPointer& pointer) override {
        CopySelection(context.drag.startX, context.drag.startY, pointer.mapX, pointer.mapY,
                      pointer.ctrl);
    }
};
}  // namespace

std::unique_ptr<EditorTool> MakeCopyBrushTool() {
    return std::make_unique<CopyBrushTool>();
}
