// The bank painter: over a rectangle of cells, only the palette-bank field of each entry (the
// GBA text map's bits 12 to 15) is set to a given bank; tile numbers, mirror bits and the rest
// stay. It acts on one plane, the active one: a bank belongs to a plane's own tileset and
// palette, while its linked planes often hold other data (collision codes, objects) whose high
// bits mean something else. Cells holding the transparent value (editor.invisibleblock, 0 with
// editor.zeromask) are left empty. Map types without a bank field (rotation maps, 32-bit maps,
// text maps whose GBA options switch the field off) and object lists are refused with a reason
// and nothing changes. The change is one undo step on every plane of the plane's link list,
// taken only when a cell changed.
#pragma once

#include <cstdint>
#include <string>

struct CellRect;
struct MapPlane;

struct BankPaintResult {
    std::string refusal;  // why nothing was done; empty when the bank was painted
    int64_t changed = 0;  // cells whose value changed
    bool Refused() const { return !refusal.empty(); }
};

// Paints `bank` on the rectangle's cells of the plane (clamped to the map); no undo step.
BankPaintResult PaintBankOnCells(MapPlane& plane, const CellRect& rect, int32_t bank);

// The bank painter between two corners in map pixels of the active plane (a single cell when
// both are the same point), with its undo step.
BankPaintResult PaintBank(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bank);
