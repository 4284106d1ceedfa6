/*
 * Measures a dithered picture one channel at a time: the signed differences from the source go
 * into a plane, Blur runs over it along the rows and then along the columns, and the squares of
 * the result are added up. Differences keep their sign until after the blur, so that neighbouring
 * errors of opposite sign cancel.
 */
#include "convert/palette_reduction/blurred_error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int kRadius = 3;  // three sigmas

// The taps as floats in a fixed array; BlurTaps gives 2 * 3 + 1 = 7 of them, which fills it
// exactly.
struct Kernel {
    float weights[2 * kRadius + 1];
    Kernel() {
        const std::vector<double> taps = BlurTaps();
        for (size_t i = 0; i < taps.size(); ++i) {
            weights[i] = float(taps[i]);
        }
    }
};

// One pass of the kernel along rows (step 1) or columns (step width) of a plane, edges repeated.
void Blur(const std::vector<float>& in, std::vector<float>& out, int32_t width, int32_t height,
          bool alongRows, const Kernel& kernel) {
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            float sum = 0;
            for (int i = -kRadius; i <= kRadius; ++i) {
                // At x = 0 the offsets -3 to 0 all read column 0, so the weights still sum to 1 at
                // the edges.
                const int32_t sx = alongRows ? std::clamp(x + i, 0, width - 1) : x;
                const int32_t sy = alongRows ? y : std::clamp(y + i, 0, height - 1);
                sum += kernel.weights[i + kRadius] * in[size_t(sy) * size_t(width) + size_t(sx)];
            }
            out[size_t(y) * size_t(width) + size_t(x)] = sum;
        }
    }
}
}  // namespace

std::vector<double> BlurTaps() {
    std::vector<double> taps;
    double sum = 0;
    for (int i = -kRadius; i <= kRadius; ++i) {
        taps.push_back(std::exp(-0.5 * double(i * i)));
        sum += taps.back();
    }
    // Scaled to sum to 1, the taps leave an even difference unchanged: 2 levels everywhere stay 2
    // after the blur.
    for (double& tap : taps) {
        tap /= sum;
    }
    return taps;
}

double BlurredSquaredError(const DitherPicture& picture, const DitheredPicture& dithered,
                           std::span<const uint32_t> palette) {
    const int32_t width = picture.width, height = picture.height;
    if (width <= 0 || height <= 0) {
        return 0;
    }
    static const Kernel kernel;
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<float> difference(pixels), across(pixels), blurred(pixels);
    double total = 0;
    for (int shift : {16, 8, 0}) {
        for (int32_t y = 0; y < height; ++y) {
            const uint32_t* row = picture.colours + size_t(y) * picture.stride;
            for (int32_t x = 0; x < width; ++x) {
                const size_t at = size_t(y) * size_t(width) + size_t(x);
                const int32_t entry = dithered.entries[at];
                // A pixel left alone adds no difference of its own, but its neighbours'
                // differences still blur into it and count in the total.
                difference[at] = entry < 0
                                     ? 0.0f
                                     : float(int32_t((row[x] >> shift) & 0xFF) -
                                             int32_t((palette[size_t(entry)] >> shift) & 0xFF));
            }
        }
        Blur(difference, across, width, height, true, kernel);
        // Two passes of 7 taps equal one 7 by 7 kernel, with 14 products a pixel in place of 49.
        Blur(across, blurred, width, height, false, kernel);
        for (float value : blurred) {
            total += double(value) * double(value);
        }
    }
    return total;
}
