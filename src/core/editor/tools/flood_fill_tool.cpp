// Flood fill: a click fills the region of like cells around the cell under the pointer with the
// brush (the current pattern, or the clipboard tiled from that cell), on the linked planes or
// with Ctrl on the active one; one undo step.
#include <memory>

#include "editor/cell_fill.h"
#include "editor/tools/tool_gesture.h"
#include "editor/tools/tool_set.h"

namespace {
class FloodFillTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {"fill", "Fill",
                "Flood fill (F): click to fill the region of like cells with the brush (Ctrl: "
                "the active plane only)",
                'F'};
    }
    bool ShowsBrush() const override { return true; }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        StartGesture(context, DragMode::Tool, pointer);
    }
    void Release(ToolContext&, const ToolPointer& pointer) override {
        FloodFill(pointer.mapX, pointer.mapY, pointer.ctrl);
    }
};
}  // namespace

std::unique_ptr<EditorTool> MakeFloodFillTool() {
    return std::make_unique<FloodFillTool>();
}
