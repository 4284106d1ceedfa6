// Bank painter: a click or a drag gives the cells of the rectangle the palette bank of the
// brush (bits 12 to 15 of its value), leaving their tiles and mirror bits; on the active plane,
// one undo step. Map types without a bank field say why nothing changed.
#include <memory>
#include <optional>

#include "editor/bank_paint.h"
#include "editor/editor.h"
#include "editor/tools/tool_gesture.h"
#include "editor/tools/tool_preview.h"
#include "editor/tools/tool_set.h"
#include "render/message_list.h"

namespace {
constexpr uint32_t kBankShade = 0xFFC000;  // sky blue

// The bank the brush holds: bits 12 to 15 of the active plane's brush value.
int32_t BrushBank() {
    return int32_t((ActiveBrushValue() >> 12) & 15u);
}

class BankPainterTool : public EditorTool {
  public:
    ToolInfo Info() const override {
        return {"bank", "Bank",
                "Bank painter (K): click or drag to give the cells the brush's palette bank, "
                "keeping their tiles",
                'K'};
    }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        StartGesture(context, DragMode::Tool, pointer);
    }
    void Release(ToolContext& context, const ToolPointer& pointer) override {
        const BankPaintResult result = PaintBank(context.drag.startX, context.drag.startY,
                                                 pointer.mapX, pointer.mapY, BrushBank());
        if (result.Refused()) {
            context.messages.ShowMessageKeyed("Bank painter: %s", result.refusal.c_str());
        } else {
            context.messages.ShowMessageKeyed("Bank: %i", BrushBank());
        }
    }
    void DrawPreview(const ToolContext& context, const ToolPointer& mouse) const override {
        std::optional<CellRect> rect;
        if (context.drag.mode == DragMode::Tool) {
            rect = DraggedCells(context, mouse);
        } else if (std::optional<CellPoint> cell =
                       CellUnder(context, context.document.activePlane, mouse)) {
            rect = CellRect{cell->column, cell->row, cell->column, cell->row};
        }
        if (rect) {
            ShadeCells(context, *rect, kBankShade, 128);
        }
    }
};
}  // namespace

std::unique_ptr<EditorTool> MakeBankPainterTool() {
    return std::make_unique<BankPainterTool>();
}
