// What an undo snapshot keeps of a plane beside its cells: its size and its blocks, so that
// undoing a resize or a re-cut into other blocks brings the old layout back with the old cells.
#pragma once

#include <cstdint>

struct PlaneLayout {
    int32_t widthCells = 0, heightCells = 0;
    int32_t blockWidth = 8, blockHeight = 8;  // the format's tile size
    int32_t blockCount = 0;
    int32_t snapWidth = 8, snapHeight = 8;  // given back only with other blocks
    bool operator==(const PlaneLayout&) const = default;
};
