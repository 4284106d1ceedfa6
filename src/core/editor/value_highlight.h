// The highlight of the cells holding the value under the pointer: the mask a renderer draws
// over the active plane. It is kept between frames and brought up to date only where needed:
// for the same plane and value, only the cells whose value changed since the last frame (found by
// comparing with the values it saw then, one pass without any allocation) have their flag
// changed; another plane, another value or a resized map computes it anew.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "editor/cell_mask.h"

struct MapPlane;

// The stored value of the active plane's cell under map pixel (x, y) of the active plane;
// nothing outside the map or on an object list.
std::optional<uint32_t> ValueUnderPointer(int32_t x, int32_t y);

class ValueHighlight {
  public:
    // The cells of `plane` (plane index `planeIndex`) holding `value`, as CellsHoldingValue.
    const CellMask& CellsOf(int planeIndex, const MapPlane& plane, uint32_t value);
    // Forgets the mask (the next call computes it anew).
    void Clear();
    // How many times the mask was computed anew (not merely brought up to date).
    int64_t Recomputations() const { return recomputations_; }

  private:
    int plane_ = -1;
    uint32_t value_ = 0;
    std::vector<uint32_t> seen_;  // the plane's cells when the mask was last brought up to date
    CellMask mask_;
    int64_t recomputations_ = 0;
};
