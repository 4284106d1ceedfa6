// Helpers shared by the codecs (not part of their interface).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <optional>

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

// One decode's limits and its report. A decoder hands the size the file declares to Admit as
// soon as its library reads it, before it allocates anything for the pixels, notes a failed
// allocation with OutOfMemory, and returns Refused() for any failure (a failure with no more
// precise reason is a damaged file).
class DecodeGate {
  public:
    DecodeGate(const DecodeLimits& limits, DecodeReport* report)
        : limits_(limits), report_(report != nullptr ? report : &own_) {
        *report_ = DecodeReport{};
    }
    DecodeGate(const DecodeGate&) = delete;
    DecodeGate& operator=(const DecodeGate&) = delete;

    // Records the declared size; false when it is beyond the limits (the reason is kept).
    bool Admit(uint64_t width, uint64_t height) {
        report_->width = width;
        report_->height = height;
        DecodeFailure failure = limits_.Check(width, height);
        if (failure != DecodeFailure::None) {
            report_->failure = failure;
            return false;
        }
        return true;
    }
    void OutOfMemory() { report_->failure = DecodeFailure::OutOfMemory; }
    std::optional<DecodedImage> Refused() {
        if (report_->failure == DecodeFailure::None) {
            report_->failure = DecodeFailure::Damaged;
        }
        return std::nullopt;
    }
    const DecodeLimits& limits() const { return limits_; }

  private:
    const DecodeLimits& limits_;
    DecodeReport own_;
    DecodeReport* report_;
};

// Sets the size and reserves the pixel buffer without filling it: rows are appended with
// GrowRows as the data arrives, so a cut or lying file claiming a large size costs only the
// memory of the rows it really holds (up to the first 16 M pixels are reserved at once).
inline bool StartRows(DecodedImage& image, uint32_t width, uint32_t height, DecodeGate& gate) {
    if (!gate.Admit(width, height)) {
        return false;
    }
    try {
        image.pixels.clear();
        image.pixels.reserve(std::min<size_t>(size_t{width} * height, size_t{1} << 24));
    } catch (const std::bad_alloc&) {
        gate.OutOfMemory();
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

// Sizes the image's pixel buffer (all zero); false when the size is beyond the limits or the
// memory could not be had.
inline bool AllocatePixels(DecodedImage& image, uint32_t width, uint32_t height, DecodeGate& gate) {
    if (!gate.Admit(width, height)) {
        return false;
    }
    try {
        image.pixels.assign(static_cast<size_t>(width) * height, 0);
    } catch (const std::bad_alloc&) {
        gate.OutOfMemory();
        return false;
    }
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    return true;
}
