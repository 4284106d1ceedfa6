// How large a picture a conversion takes on, and what it says when it refuses one.
//
// A side is at most system.maxImageSide pixels (8192 at start-up, a map of 1024 x 1024 tiles of
// 8 pixels; 0 lets any side through), and the whole work must fit in the machine's memory
// (machine_memory.h). The work is costed at kConversionFixedBytes plus kConversionBytesPerPixel
// a pixel, the bound a conversion's peak memory stays under (bench/conversion_memory.cpp
// measures it for each kind of conversion).
#pragma once

#include <cstdint>
#include <string>

#include "convert/image_codecs/image_codecs.h"

inline constexpr uint64_t kConversionBytesPerPixel = 16;
inline constexpr uint64_t kConversionFixedBytes = uint64_t{64} << 20;

// The limits of a conversion's source image (and of the map it makes) with the current settings.
DecodeLimits ConversionLimits();

// What is said for a picture that a decode or a conversion refused or ran out of memory on,
// `subject` naming it ("image hero.png", "map"): "The image hero.png is 65535 x 65535 pixels;
// the largest side allowed is 8192 (system.maxImageSide)." Empty when the failure was none or a
// damaged file, which the callers report in their own words.
std::string PictureRefusalText(const std::string& subject, const DecodeReport& report,
                               const DecodeLimits& limits);
