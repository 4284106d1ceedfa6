// Highlight: every cell of the active plane holding the value under the pointer is shaded while
// the pointer rests on the map. Nothing changes.
#include <memory>
#include <optional>

#include "editor/editor.h"
#include "editor/tools/tool_gesture.h"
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
        const EditorDocument& document = context.document;
        const std::optional<CellPoint> cell = CellUnder(context, document.activePlane, mouse);
        if (!cell) {
            return;
        }
        const MapPlane& plane = document.Active();
        const uint32_t value =
            plane.cells[size_t(cell->row) * size_t(plane.widthCells) + size_t(cell->column)];
        ShadeMaskedCells(context, highlight_.CellsOf(document.activePlane, plane, value),
                         kHighlightShade, 144);
    }

  private:
    mutable ValueHighlight highlight_;  // kept between frames
};
}  // namespace

std::unique_ptr<EditorTool> MakeHighlightTool() {
    return std::make_unique<HighlightTool>();
}
