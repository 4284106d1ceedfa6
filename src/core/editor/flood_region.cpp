/*
 * Grows a region from one cell run by run: a seed is popped, widened to its full horizontal run,
 * marked in the mask, and the rows above and below are searched for touching runs, which become
 * new seeds. The mask is also the record of visited cells, and that is what makes the loop end.
 */
#include "editor/flood_region.h"

#include <vector>

#include "editor/editor.h"

namespace {
struct Seed {
    int32_t x = 0, y = 0;
};

// Pushes the start of every run of cells of row y, between columns left and right, that hold
// the value and are not in the region yet.
void PushRunsOfRow(const MapPlane& plane, const CellMask& region, uint32_t value, int32_t y,
                   int32_t left, int32_t right, std::vector<Seed>& seeds) {
    const uint32_t* row = plane.cells.data() + size_t(y) * size_t(plane.widthCells);
    bool inRun = false;
    for (int32_t x = left; x <= right; ++x) {
        // A run is pushed once, at its first open cell: for value 5 and cells 5 5 3 5, seeds go in
        // at the first and the fourth column.
        const bool open = row[x] == value && !region.Has(x, y);
        if (open && !inRun) {
            seeds.push_back({x, y});
        }
        inRun = open;
    }
}
}  // namespace

CellMask FloodRegion(const MapPlane& plane, int32_t x, int32_t y) {
    if (plane.IsList() || x < 0 || y < 0 || x >= plane.widthCells || y >= plane.heightCells ||
        plane.cells.size() != size_t(plane.widthCells) * size_t(plane.heightCells)) {
        return CellMask{};
    }
    CellMask region(plane.widthCells, plane.heightCells);
    const uint32_t value = plane.cells[size_t(y) * size_t(plane.widthCells) + size_t(x)];
    std::vector<Seed> seeds{{x, y}};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        const uint32_t* row = plane.cells.data() + size_t(seed.y) * size_t(plane.widthCells);
        // A run can be pushed a second time, from its other side, while its first seed still waits
        // on the stack; the later seed is dropped here.
        if (region.Has(seed.x, seed.y) || row[seed.x] != value) {
            continue;
        }
        int32_t left = seed.x, right = seed.x;
        // The seed may sit in the middle of its run, because the search that pushed it began at
        // the neighbouring run's left edge.
        while (left > 0 && row[left - 1] == value && !region.Has(left - 1, seed.y)) {
            --left;
        }
        while (right < plane.widthCells - 1 && row[right + 1] == value &&
               !region.Has(right + 1, seed.y)) {
            ++right;
        }
        for (int32_t c = left; c <= right; ++c) {
            region.Add(c, seed.y);
        }
        if (seed.y > 0) {
            PushRunsOfRow(plane, region, value, seed.y - 1, left, right, seeds);
        }
        if (seed.y < plane.heightCells - 1) {
            PushRunsOfRow(plane, region, value, seed.y + 1, left, right, seeds);
        }
    }
    return region;
}
