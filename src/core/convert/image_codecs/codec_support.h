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

// Sets the size and reserves the pixel buffer without filling it: rows are appended with
// GrowRows as the data arrives, so a cut or lying file claiming a large size costs only the
// memory of the rows it really holds (up to the first 16 M pixels are reserved at once).
inline bool StartRows(DecodedImage& image, uint32_t width, uint32_t height, uint64_t memoryLimit) {
    if (width > INT32_MAX || height > INT32_MAX || !PixelsFit(width, height, 4, memoryLimit)) {
        return false;
    }
    try {
        image.pixels.clear();
        image.pixels.reserve(std::min<size_t>(size_t{width} * height, size_t{1} << 24));
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    return true;
}

// Makes rows 0 to rowCount - 1 exist (new ones zero) and returns row rowCount - 1. Throws
// std::bad_alloc when memory runs out; decoders call it outside library callbacks only.
inline uint32_t* GrowRows(DecodedImage& image, uint32_t rowCount) {
    size_t words = static_cast<size_t>(rowCount) * static_cast<size_t>(image.width);
    if (image.pixels.size() < words) {
        image.pixels.resize(words);
    }
    return image.pixels.data() + words - static_cast<size_t>(image.width);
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
