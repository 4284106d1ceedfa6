// The entries that bring a dithered picture closest to its source as the eye sees it
// (blurred_error.h), with the pattern of entries the pixels took held fixed: the blurred error
// is quadratic in the entries' colours, so the best colours solve a small linear system, one
// unknown per movable entry and channel. A slight pull towards the current colours keeps an
// entry that few pixels take where it is.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/palette_reduction/dither_picture.h"

// The palette with the entries of `movable` moved to the least-squares colours (rounded, within
// 0..high, alpha kept); entries no pixel took stay. May throw std::bad_alloc.
std::vector<uint32_t> BlurredLeastSquaresPalette(const DitherPicture& picture,
                                                 const DitheredPicture& dithered,
                                                 std::span<const uint32_t> palette,
                                                 std::span<const PaletteRange> movable,
                                                 int32_t high);
