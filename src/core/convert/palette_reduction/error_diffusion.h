// Error diffusion onto a palette that is already built: each opaque pixel takes the entry
// nearest to its colour plus the error its neighbours passed on, and passes its own error on
// (Floyd-Steinberg weights 7/16 ahead, 3/16, 5/16 and 1/16 on the row below). Rows run
// serpentine, left to right then right to left, so the error does not drift to one side.
//
// Colours are converted colours (0xAARRGGBB words with channels in the target's precision, 0..31
// on the GBA), so the error is spread in the console's own colour space, not in 8-bit space.
#pragma once

#include <cstdint>
#include <span>

struct DiffusionArea {
    const uint32_t* colours = nullptr;  // converted colours, rows top-down, `stride` apart
    uint32_t* indexes = nullptr;        // one index per pixel, rows top-down, `stride` apart
    int32_t width = 0, height = 0;
    size_t stride = 0;
};

// Writes into area.indexes, for each opaque pixel, the nearest of palette[from..to-1] (ties to
// the later entry, alpha mismatch counted as ColourDistance does) plus `offset`. Transparent
// pixels keep their index and neither take nor pass on error. Nothing is written when
// from >= to. May throw std::bad_alloc.
void DiffuseOntoPalette(const DiffusionArea& area, std::span<const uint32_t> palette, int32_t from,
                        int32_t to, uint32_t offset);
