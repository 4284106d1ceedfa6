/*
 * Fills cells by first deciding a mask on the active plane, then writing a brush through it.
 * FloodFill finds the region around the seed, projects it onto the linked planes through screen
 * positions, and hands a mask and a brush to PaintMaskedCells for each target plane. The region is
 * complete before the first write, so painting cannot alter what later planes receive. The
 * changed-cell counts are summed and decide whether the undo step is taken.
 */
#include "editor/cell_fill.h"

#include <algorithm>

#include "editor/brush_planes.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/flood_region.h"

namespace {
// The % operator keeps the sign of the dividend, so a cell left of or above the brush origin would
// give a negative slot index. With step 3, value -1 has rest -1 and becomes 2, the last column of
// the tile.
int32_t PositiveModulo(int32_t value, int32_t step) {
    const int32_t rest = value % step;
    return rest < 0 ? rest + step : rest;
}

// Screen position of a cell's left or top edge, and the cell of a plane under a screen position.
int32_t EdgeScreenX(const MapPlane& plane, int32_t cell) {
    // Relative to the plane's first visible cell, so the result is negative for cells scrolled off
    // to the left. Two planes with different scroll or cell size can be compared only in these
    // screen units.
    return (cell - PlaneFirstCellX(plane)) * plane.cellWidth;
}
int32_t EdgeScreenY(const MapPlane& plane, int32_t cell) {
    return (cell - PlaneFirstCellY(plane)) * plane.cellHeight;
}
int32_t CentreScreenX(const MapPlane& plane, int32_t cell) {
    return EdgeScreenX(plane, cell) + plane.cellWidth / 2;
}
int32_t CentreScreenY(const MapPlane& plane, int32_t cell) {
    return EdgeScreenY(plane, cell) + plane.cellHeight / 2;
}
int32_t CellAtScreenX(const MapPlane& plane, int32_t screen) {
    // Inverse of EdgeScreenX. The division has to round down, because positions left of the view
    // are negative and rounding toward zero would put them one cell too far right.
    return FloorDivide(screen, plane.cellWidth) + PlaneFirstCellX(plane);
}
int32_t CellAtScreenY(const MapPlane& plane, int32_t screen) {
    return FloorDivide(screen, plane.cellHeight) + PlaneFirstCellY(plane);
}

// The cells of `linked` whose centre on screen lies on a cell of the active plane's region.
CellMask RegionOnLinkedPlane(const MapPlane& active, const CellMask& region,
                             const MapPlane& linked) {
    CellMask mask(linked.widthCells, linked.heightCells);
    // The box starts inverted, so the first flagged cell sets all four sides and right stays -1
    // when the region is empty.
    int32_t left = region.width, right = -1, top = region.height, bottom = -1;
    for (int32_t y = 0; y < region.height; ++y) {
        for (int32_t x = 0; x < region.width; ++x) {
            if (region.flags[size_t(y) * size_t(region.width) + size_t(x)] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return mask;
    }
    // The linked cells that can overlap the region's box on screen, within the linked map.
    const int32_t x1 = std::max(0, CellAtScreenX(linked, EdgeScreenX(active, left)));
    // The right edge is the start of column right + 1, less one pixel to stay inside the region.
    // Unscrolled, active columns 2 to 3 of 8 pixels span 16 to 31, which is only cell 1 of a
    // linked plane with 16-pixel cells; pixel 32 would add cell 2.
    const int32_t x2 =
        std::min(linked.widthCells - 1, CellAtScreenX(linked, EdgeScreenX(active, right + 1) - 1));
    const int32_t y1 = std::max(0, CellAtScreenY(linked, EdgeScreenY(active, top)));
    const int32_t y2 = std::min(linked.heightCells - 1,
                                CellAtScreenY(linked, EdgeScreenY(active, bottom + 1) - 1));
    for (int32_t y = y1; y <= y2; ++y) {
        const int32_t activeY = CellAtScreenY(active, CentreScreenY(linked, y));
        for (int32_t x = x1; x <= x2; ++x) {
            // The test runs from the linked cell back to the active one, so larger or smaller
            // linked cells leave no gaps. Unscrolled, a 16-pixel linked cell 1 has its centre at
            // 24, which is active cell 3 when those are 8 pixels wide. Has() rejects centres
            // beyond the active map.
            if (region.Has(CellAtScreenX(active, CentreScreenX(linked, x)), activeY)) {
                mask.Add(x, y);
            }
        }
    }
    return mask;
}
}  // namespace

int64_t PaintMaskedCells(MapPlane& plane, const CellMask& mask, const CellBrush& brush) {
    // The loops below index the cells and the flags with the same offsets, so both must match the
    // plane's size. A slot also needs positive dimensions, as they are the divisors of
    // PositiveModulo.
    if (plane.IsList() || mask.width != plane.widthCells || mask.height != plane.heightCells ||
        plane.cells.size() != mask.flags.size() ||
        (brush.slot != nullptr && (brush.width <= 0 || brush.height <= 0))) {
        return 0;
    }
    int64_t changed = 0;
    for (int32_t r = 0; r < plane.heightCells; ++r) {
        const uint8_t* flags = mask.flags.data() + size_t(r) * size_t(plane.widthCells);
        uint32_t* row = plane.cells.data() + size_t(r) * size_t(plane.widthCells);
        const int32_t slotRow = brush.slot ? PositiveModulo(r - brush.originY, brush.height) : 0;
        for (int32_t c = 0; c < plane.widthCells; ++c) {
            if (flags[c] == 0) {
                continue;
            }
            uint32_t value = brush.value;
            if (brush.slot != nullptr) {
                value = brush.slot->At(slotRow, PositiveModulo(c - brush.originX, brush.width));
                if (IsTransparentBrushValue(value)) {
                    continue;
                }
            }
            // Rewriting a value already there does not count, which keeps a fill without effect
            // from taking an undo step.
            changed += row[c] != value ? 1 : 0;
            row[c] = value;
        }
    }
    return changed;
}

int64_t FloodFill(int32_t x, int32_t y, bool onlyActive) {
    MapEditor& editor = CurrentEditor();
    const MapPlane& active = editor.Active();
    if (active.IsList()) {
        return 0;
    }
    // Both corners are the same pixel, so the rectangle's first corner is the seed cell.
    const std::optional<CellRect> seed = PlaneCellRect(editor.activePlane, x, y, x, y);
    if (!seed) {
        return 0;
    }
    const CellMask region = FloodRegion(active, seed->x1, seed->y1);
    // The seed's centre is kept as a screen position so that each target plane can find its own
    // cell under it for the tiling origin.
    const int32_t seedScreenX = CentreScreenX(active, seed->x1);
    const int32_t seedScreenY = CentreScreenY(active, seed->y1);
    int64_t changed = 0;
    for (const BrushPlane& target : BrushPlanes(onlyActive)) {
        MapPlane& plane = editor.planes[size_t(target.plane)];
        if (plane.IsList()) {
            continue;
        }
        CellBrush brush{target.slot,
                        editor.clipboard.width,
                        editor.clipboard.height,
                        CellAtScreenX(plane, seedScreenX),
                        CellAtScreenY(plane, seedScreenY),
                        editor.currentPattern};
        // The active plane takes the region as it is; only the other planes need the projection.
        if (target.plane == editor.activePlane) {
            changed += PaintMaskedCells(plane, region, brush);
        } else {
            changed += PaintMaskedCells(plane, RegionOnLinkedPlane(active, region, plane), brush);
        }
    }
    FinishCellEdit(editor.activePlane, changed > 0);
    return changed;
}

void FillRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyActive) {
    PaintBrush(x1, y1, x2, y2, onlyActive);
}
