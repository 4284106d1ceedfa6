// Helpers shared by the codecs (not part of their interface).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "convert/image_codecs/image_codecs.h"

// The libraries are asked for bytes blue, green, red, alpha, which read as 0xAARRGGBB words only
// on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Whether width x height pixels of bytesPerPixel bytes fit in limit bytes (no overflow).
inline bool PixelsFit(uint64_t width, uint64_t height, uint64_t bytesPerPixel, uint64_t limit) {
    if (width == 0 || height == 0) {
        return false;
    }
    uint64_t pixelLimit = limit / bytesPerPixel;
    return width <= pixelLimit && height <= pixelLimit / width;
}

// Sizes the image's pixel buffer (all zero); false when it could not be had.
inline bool AllocatePixels(DecodedImage& image, uint32_t width, uint32_t height,
                           uint64_t memoryLimit) {
    if (width > INT32_MAX || height > INT32_MAX || !PixelsFit(width, height, 4, memoryLimit)) {
        return false;
    }
    try {
        image.pixels.assign(static_cast<size_t>(width) * height, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    return true;
}
