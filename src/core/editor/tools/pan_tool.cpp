// The middle button's tool: the view follows the mouse by whole scroll steps (the snap spacing
// or the smallest linked cell), movements below a step being kept until they add up to one.
#include <cmath>
#include <memory>

#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/pixel_math.h"
#include "editor/tools/tool_gesture.h"
#include "editor/tools/tool_set.h"

namespace {
// The buffer position of a client position, rounded toward minus infinity (outside the view
// too).
int32_t BufferPosition(int32_t client, int32_t viewStart) {
    return TruncPixels(std::floor((client - viewStart) / EditorZoom()));
}

class PanTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {kPanToolName, "Pan", "Pan (G, and always the middle button): drag to move the view",
                'G'};
    }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        StartGesture(context, DragMode::Pan, pointer);
        context.drag.lastX = BufferPosition(pointer.clientX, kViewLeft);
        context.drag.lastY = BufferPosition(pointer.clientY, kViewTop);
        context.window.panCursor = true;
    }
    void Move(ToolContext& context, const ToolPointer& pointer) override {
        const EditorDocument& document = context.document;
        if (!document.HasPlane(document.activePlane)) {
            return;
        }
        const MapPlane& plane = document.Active();
        DragState& drag = context.drag;
        const int32_t x = BufferPosition(pointer.clientX, kViewLeft);
        const int32_t y = BufferPosition(pointer.clientY, kViewTop);
        const int32_t stepX = (x - drag.lastX) / ScrollStepX(document) * ScrollStepX(document);
        const int32_t stepY = (y - drag.lastY) / ScrollStepY(document) * ScrollStepY(document);
        context.view.scrollX -= TruncPixels(stepX / plane.scrollRateX);
        context.view.scrollY -= TruncPixels(stepY / plane.scrollRateY);
        drag.lastX += stepX;
        drag.lastY += stepY;
        if (stepX || stepY) {
            ClampViewScroll(document, context.view);
        }
    }
};
}  // namespace

std::unique_ptr<EditorTool> MakePanTool() {
    return std::make_unique<PanTool>();
}
