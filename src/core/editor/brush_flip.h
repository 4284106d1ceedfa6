// Mirroring the brush. A held clipboard is mirrored left to right (horizontal) or top to bottom
// (vertical): the cells of every slot filled with map values change places, and on map types
// whose entries have the matching mirror bit (the GBA's text maps: bit 10 horizontal, bit 11
// vertical, unless its options switch them off) that bit of each value toggles, so that every
// block is drawn mirrored too. Each slot follows the map type of the plane it was copied from.
// Transparent values (editor.invisibleblock, 0 with editor.zeromask) move but keep their value,
// so they stay transparent. Slots of objects copied from a list are left as they are. Without a
// clipboard the current pattern's mirror bit toggles (on the active plane's map type). There is
// no rotation. Nothing on a map changes, so there is no undo step.
#pragma once

#include <cstdint>

struct ValueBlock;

enum class FlipAxis { Horizontal, Vertical };

// Mirrors a block of values in place along the axis, toggling mirrorMask on each value that is
// not transparent.
void FlipValueBlock(const ValueBlock& block, FlipAxis axis, uint32_t mirrorMask,
                    uint32_t invisibleBlock, bool zeroMask);

// Mirrors the brush (the held clipboard, else the current pattern); false when it cannot change:
// a pattern on a map type without that mirror bit, or a brush one cell long along the axis
// without it.
bool FlipBrush(FlipAxis axis);
