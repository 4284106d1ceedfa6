// A set of cells of one map plane, one flag per cell in the plane's row order: what a fill
// decides, what "select every cell holding a value" returns and what the highlight draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct MapPlane;

struct CellMask {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> flags;  // width x height, 1 for a cell of the set
    int64_t count = 0;           // cells in the set

    CellMask() = default;
    CellMask(int32_t width, int32_t height);
    bool Has(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               flags[size_t(y) * size_t(width) + size_t(x)] != 0;
    }
    void Add(int32_t x, int32_t y);
    bool Empty() const { return count == 0; }
};

// The cells of the plane that hold exactly `value` (the whole stored value). An object list
// plane has no cells: the mask is empty.
CellMask CellsHoldingValue(const MapPlane& plane, uint32_t value);
