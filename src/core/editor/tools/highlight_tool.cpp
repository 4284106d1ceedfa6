// Highlight: every cell of the active plane holding the value under the pointer is shaded while
// the pointer rests on the map. Nothing changes.
#include <memory>
#include <optional>

#include "editor/editor.h"
#include "editor/tools/tool_preview.h"
#include "editor/tools/tool_set.h"
#include "editor/value_highlight.h"

namespace {
constexpr uint32_t kHighlightShade = 0x00FFFF;  // yellow

class HighlightTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {"highlight", "Uses",
                "Highlight (U): point at a cell to show every cell holding its value", 'U'};
    }
    void DrawPreview(const ToolContext& context, const ToolPointer& mouse) const override {
        const EditorView& view = context.view;
        if (view.mouseX < 0 || view.mouseY < 0 || !view.mouseInView) {
            return;
        }
        const std::optional<uint32_t> value = ValueUnderPointer(mouse.mapX, mouse.mapY);
        if (!value) {
            return;
        }
        const EditorDocument& document = context.document;
        ShadeMaskedCells(context,
                         highlight_.CellsOf(document.activePlane, document.Active(), *value),
                         kHighlightShade, 144);
    }

  private:
    mutable ValueHighlight highlight_;  // kept between frames
};
}  // namespace

std::unique_ptr<EditorTool> MakeHighlightTool() {
    return std::make_unique<HighlightTool>();
}
