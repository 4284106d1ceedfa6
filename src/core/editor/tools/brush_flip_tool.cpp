// Flip of the brush: mirrors the held clipboard (or the current pattern) left to right or top to
// bottom, toggling the mirror bits on map types that have them. An action: the current tool stays.
// Nothing on a map changes; flipping again gives the brush back.
#include <memory>

#include "editor/brush_flip.h"
#include "editor/tools/tool_set.h"
#include "render/message_list.h"

namespace {
class BrushFlipTool : public EditorTool {
  public:
    explicit BrushFlipTool(FlipAxis axis) : axis_(axis) {}
    ToolInfo Info() const override {
        if (axis_ == FlipAxis::Horizontal) {
            return {"flip-x", "Flip X", "Flip the brush left to right (X)", 'X'};
        }
        return {"flip-y", "Flip Y", "Flip the brush top to bottom (Y)", 'Y'};
    }
    bool IsAction() const override { return true; }
    void Run(ToolContext& context) override {
        if (!FlipBrush(axis_)) {
            context.messages.ShowMessageKeyed("Flip: this map type has no mirror bit");
        } else if (axis_ == FlipAxis::Horizontal) {
            context.messages.ShowMessageKeyed("Flip: brush mirrored left to right");
        } else {
            context.messages.ShowMessageKeyed("Flip: brush mirrored top to bottom");
        }
    }

  private:
    FlipAxis axis_;
};
}  // namespace

std::unique_ptr<EditorTool> MakeFlipXTool() {
    return std::make_unique<BrushFlipTool>(FlipAxis::Horizontal);
}

std::unique_ptr<EditorTool> MakeFlipYTool() {
    return std::make_unique<BrushFlipTool>(FlipAxis::Vertical);
}
