/*
 * Rewrites the palette bits of map entries inside a rectangle and leaves their other bits alone.
 * PaintBank turns two pixel corners into a cell rectangle on the active plane, PaintBankOnCells
 * checks the request and edits the cells, and the count it returns decides whether FinishCellEdit
 * is told of a change.
 */
#include "editor/bank_paint.h"

#include <algorithm>
#include <optional>

#include "editor/brush_planes.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "formats/platform.h"

BankPaintResult PaintBankOnCells(MapPlane& plane, const CellRect& rect, int32_t bank) {
    if (plane.IsList()) {
        return {"Object lists have no palette banks.", 0};
    }
    const MapEntryLayout& layout = EntryLayoutOf(plane.format);
    // The shift must stay below 32, since shifting a 32-bit value further is undefined.
    if (layout.paletteMask == 0 || layout.paletteShift >= 32) {
        return {"This map type has no palette banks.", 0};
    }
    // A mask of 0xF000 with shift 12 gives 15, so banks 0 to 15 pass.
    const int64_t lastBank = int64_t{layout.paletteMask >> layout.paletteShift};
    if (bank < 0 || bank > lastBank) {
        return {"The palette bank must be between 0 and " + std::to_string(lastBank) + ".", 0};
    }
    if (plane.cells.size() != size_t(plane.widthCells) * size_t(plane.heightCells)) {
        return {};
    }
    const uint32_t bankBits = (uint32_t(bank) << layout.paletteShift) & layout.paletteMask;
    BankPaintResult result;
    const int32_t y1 = std::max(rect.y1, 0), y2 = std::min(rect.y2, plane.heightCells - 1);
    const int32_t x1 = std::max(rect.x1, 0), x2 = std::min(rect.x2, plane.widthCells - 1);
    for (int32_t r = y1; r <= y2; ++r) {
        uint32_t* row = plane.cells.data() + size_t(r) * size_t(plane.widthCells);
        for (int32_t c = x1; c <= x2; ++c) {
            if (IsTransparentBrushValue(row[c])) {
                continue;
            }
            // With mask 0xF000 and bank 3, 0x1405 becomes 0x3405; a cell already in bank 3 is not
            // counted.
            const uint32_t painted = (row[c] & ~layout.paletteMask) | bankBits;
            result.changed += painted != row[c] ? 1 : 0;
            row[c] = painted;
        }
    }
    return result;
}

BankPaintResult PaintBank(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bank) {
    MapEditor& editor = CurrentEditor();
    MapPlane& plane = editor.Active();
    if (plane.IsList()) {
        // A list is refused before the rectangle is read, so a default one will do.
        return PaintBankOnCells(plane, CellRect{}, bank);
    }
    const std::optional<CellRect> rect = PlaneCellRect(editor.activePlane, x1, y1, x2, y2);
    // Outside the map there is nothing to paint, but a refusal is still said.
    BankPaintResult result = PaintBankOnCells(plane, rect.value_or(CellRect{0, 0, -1, -1}), bank);
    FinishCellEdit(editor.activePlane, result.changed > 0);
    return result;
}
