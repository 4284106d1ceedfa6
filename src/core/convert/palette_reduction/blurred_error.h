// How far a dithered picture is from its source as the eye sees it: both passed through a
// Gaussian low-pass of sigma 1 pixel (edges repeated), the squared difference summed over the
// pixels and channels. A dither that keeps each small area's mean colour scores well, although
// every single pixel may be further from its source than the nearest entry would be.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/palette_reduction/dither_picture.h"

// The difference of each pixel is its source colour less the colour of the entry it took (none
// for the pixels left alone), in levels. May throw std::bad_alloc.
double BlurredSquaredError(const DitherPicture& picture, const DitheredPicture& dithered,
                           std::span<const uint32_t> palette);

// The taps of the low-pass, from -3 to 3 pixels (three sigmas), summing to 1.
std::vector<double> BlurTaps();
