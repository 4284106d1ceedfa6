// Generated source images for the palette reduction tests and benchmarks: photo-like (smooth
// shapes with noise), pixel art (few colours in blocks), gradients, and holes of transparency.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/palette_reduction/reduction_job.h"

struct TestImage {
    int32_t width = 0, height = 0, stride = 0;
    std::vector<uint32_t> storage;  // bottom-up rows of `stride` pixels

    TestImage(int32_t w, int32_t h);
    void Set(int32_t x, int32_t y, uint32_t word);
    uint32_t Get(int32_t x, int32_t y) const;
    PixelView View() const;
};

TestImage PhotoLikeImage(int32_t width, int32_t height, uint32_t seed);
TestImage PixelArtImage(int32_t width, int32_t height, int32_t colours, uint32_t seed);
TestImage GradientImage(int32_t width, int32_t height);
// Makes about one pixel in `every` transparent (word 0), in runs.
void AddTransparency(TestImage& image, int32_t every, uint32_t seed);
// An image whose pixels are taken from `palette` (0xAARRGGBB entries) by index, row by row.
TestImage IndexedImage(int32_t width, int32_t height, const std::vector<uint32_t>& palette,
                       const std::vector<int32_t>& indexes);
