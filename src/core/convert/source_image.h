// The source image of a conversion as the loader returns it: its pixels with the colour mode's
// transparency applied, the file's own palette and how much of that palette the pixels use.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/image_codecs/image_codecs.h"

struct SourceImage {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // width x height words 0xAARRGGBB, rows top-down
    // The file's palette in file order; empty for files stored without one.
    std::vector<uint32_t> palette;
    // 1 + the highest palette index a pixel's colour reaches (the first matching entry counts),
    // 0 when none does.
    int32_t paletteUsed = 0;

    PixelView View() const { return PixelView{pixels.data(), width, width, height}; }
};
