#include "convert/palette_reduction/blurred_least_squares.h"

#include <algorithm>
#include <cmath>

#include "convert/palette_reduction/blurred_error.h"
#include "convert/palette_reduction/dither_levels.h"
#include "convert/palette_reduction/symmetric_solve.h"

using namespace dither_levels;

namespace {
// The pull towards the current colours, relative to the weight of an entry's own pixels.
constexpr double kPull = 1e-3;
// The low-pass applied twice (what the normal equations hold) reaches 6 pixels; from 4 pixels
// on its taps are below 2 % of the centre's and are left out.
constexpr int kReach = 3;

// The 1-D taps of the low-pass convolved with itself, from -kReach to kReach.
std::vector<double> TwiceBlurredTaps() {
    const std::vector<double> taps = BlurTaps();
    const int radius = int(taps.size() / 2);
    std::vector<double> twice(2 * kReach + 1, 0.0);
    for (int d = -kReach; d <= kReach; ++d) {
        for (int i = -radius; i <= radius; ++i) {
            const int j = d - i;
            if (j >= -radius && j <= radius) {
                twice[size_t(d + kReach)] += taps[size_t(i + radius)] * taps[size_t(j + radius)];
            }
        }
    }
    return twice;
}

// One separable pass of `taps` over a plane of 3 channels, nothing beyond the edges: the same
// measure of the error as the pairs of pixels of the matrix, which stop at the edges too.
void Convolve(const std::vector<float>& in, std::vector<float>& out, int32_t width, int32_t height,
              bool alongRows, const std::vector<double>& taps) {
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            double sum[3] = {0, 0, 0};
            for (int i = -kReach; i <= kReach; ++i) {
                const int32_t sx = alongRows ? x + i : x;
                const int32_t sy = alongRows ? y : y + i;
                if (sx < 0 || sx >= width || sy < 0 || sy >= height) {
                    continue;
                }
                const float* from = &in[(size_t(sy) * size_t(width) + size_t(sx)) * 3];
                const double tap = taps[size_t(i + kReach)];
                for (int c = 0; c < 3; ++c) {
                    sum[c] += tap * from[c];
                }
            }
            float* to = &out[(size_t(y) * size_t(width) + size_t(x)) * 3];
            for (int c = 0; c < 3; ++c) {
                to[c] = float(sum[c]);
            }
        }
    }
}
}  // namespace

std::vector<uint32_t> BlurredLeastSquaresPalette(const DitherPicture& picture,
                                                 const DitheredPicture& dithered,
                                                 std::span<const uint32_t> palette,
                                                 std::span<const PaletteRange> movable,
                                                 int32_t high) {
    std::vector<uint32_t> result(palette.begin(), palette.end());
    const int32_t width = picture.width, height = picture.height;
    // Unknown of each movable entry, -1 for the fixed ones.
    std::vector<int32_t> unknownOf(palette.size(), -1);
    std::vector<int32_t> entryOf;
    for (const PaletteRange& range : movable) {
        for (int32_t e = range.from; e < range.to; ++e) {
            unknownOf[size_t(e)] = int32_t(entryOf.size());
            entryOf.push_back(e);
        }
    }
    const int n = int(entryOf.size());
    if (n == 0 || width <= 0 || height <= 0) {
        return result;
    }
    const std::vector<double> taps = TwiceBlurredTaps();
    const size_t pixels = size_t(width) * size_t(height);
    // The unknown each pixel shows, -1 for pixels left alone or on fixed entries.
    std::vector<int32_t> unknowns(pixels, -1);
    for (size_t at = 0; at < pixels; ++at) {
        const int32_t entry = dithered.entries[at];
        unknowns[at] = entry < 0 ? -1 : unknownOf[size_t(entry)];
    }
    double weights[2 * kReach + 1][2 * kReach + 1];
    for (int dy = 0; dy <= 2 * kReach; ++dy) {
        for (int dx = 0; dx <= 2 * kReach; ++dx) {
            weights[dy][dx] = taps[size_t(dy)] * taps[size_t(dx)];
        }
    }

    // b: the source less what the fixed entries show, blurred twice, summed over each movable
    // entry's pixels.
    std::vector<float> rest(pixels * 3, 0.0f), across(pixels * 3), twice(pixels * 3);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = picture.colours + size_t(y) * picture.stride;
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            const int32_t entry = dithered.entries[at];
            if (entry < 0) {
                continue;
            }
            const bool fixed = unknownOf[size_t(entry)] < 0;
            for (int c = 0; c < 3; ++c) {
                rest[at * 3 + size_t(c)] =
                    float(Channel(row[x], kShifts[c]) -
                          (fixed ? Channel(palette[size_t(entry)], kShifts[c]) : 0));
            }
        }
    }
    Convolve(rest, across, width, height, true, taps);
    Convolve(across, twice, width, height, false, taps);
    std::vector<double> a(size_t(n) * size_t(n), 0.0), b(size_t(n) * 3, 0.0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            const int32_t u = unknowns[at];
            if (u < 0) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                b[size_t(u) * 3 + size_t(c)] += twice[at * 3 + size_t(c)];
            }
            // A: pairs of pixels of movable entries, weighted by the twice-blurred taps.
            double* rowOfA = &a[size_t(u) * size_t(n)];
            const int32_t x0 = std::max(x - kReach, 0), x1 = std::min(x + kReach, width - 1);
            for (int32_t qy = std::max(y - kReach, 0); qy <= std::min(y + kReach, height - 1);
                 ++qy) {
                const int32_t* row = &unknowns[size_t(qy) * size_t(width)];
                const double* weightRow = weights[qy - y + kReach];
                for (int32_t qx = x0; qx <= x1; ++qx) {
                    const int32_t v = row[qx];
                    if (v >= 0) {
                        rowOfA[v] += weightRow[qx - x + kReach];
                    }
                }
            }
        }
    }
    for (int u = 0; u < n; ++u) {
        double& diagonal = a[size_t(u) * size_t(n) + size_t(u)];
        if (diagonal <= 0) {
            // No pixel takes it: x = its colour.
            diagonal = 1;
            for (int c = 0; c < 3; ++c) {
                b[size_t(u) * 3 + size_t(c)] =
                    Channel(palette[size_t(entryOf[size_t(u)])], kShifts[c]);
            }
            continue;
        }
        const double pull = kPull * diagonal;
        diagonal += pull;
        for (int c = 0; c < 3; ++c) {
            b[size_t(u) * 3 + size_t(c)] +=
                pull * Channel(palette[size_t(entryOf[size_t(u)])], kShifts[c]);
        }
    }
    if (!SolveSymmetricPositive(std::move(a), b, n, 3)) {
        return result;
    }
    for (int u = 0; u < n; ++u) {
        uint32_t& entry = result[size_t(entryOf[size_t(u)])];
        uint32_t word = entry & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const double value = b[size_t(u) * 3 + size_t(c)];
            const int32_t level = std::isfinite(value) ? int32_t(std::lround(value)) : 0;
            word |= uint32_t(std::clamp(level, 0, high)) << kShifts[c];
        }
        entry = word;
    }
    return result;
}
