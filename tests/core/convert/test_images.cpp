/*
 * Builds the synthetic pictures that the conversion tests use as input. A TestImage stores 32-bit
 * words bottom-up with padded rows, while Set and Get take coordinates counted from the top and
 * View hands the same top-down order to the code under test. The generators fill an image through
 * Set with opaque colours, and a word of 0 marks a transparent pixel. Transparency therefore has
 * to be added after the drawing, which would overwrite it.
 */
#include "test_images.h"

#include <algorithm>
#include <cmath>
#include <random>

// The stride counts words and is rounded up to a multiple of four: width 37 gives 40. storage is
// sized from the stride member, so stride must be declared before it in the class.
TestImage::TestImage(int32_t w, int32_t h)
    : width(w), height(h), stride((w + 3) / 4 * 4), storage(size_t(stride) * size_t(h), 0) {}

// In a 4 x 2 image, (1, 0) lands in word 5 and (1, 1) in word 1. Coordinates are not checked; an x
// past the width can land in the padding or in another row.
void TestImage::Set(int32_t x, int32_t y, uint32_t word) {
    storage[size_t(height - 1 - y) * size_t(stride) + size_t(x)] = word;
}

uint32_t TestImage::Get(int32_t x, int32_t y) const {
    return storage[size_t(height - 1 - y) * size_t(stride) + size_t(x)];
}

// The view points into storage, so the image must outlive it. The height must be at least 1.
PixelView TestImage::View() const {
    // Bottom-up storage: the top image row is the last stored row.
    return PixelView{storage.data() + size_t(height - 1) * size_t(stride), -ptrdiff_t(stride),
                     width, height};
}

namespace {
// Clamping lets callers overshoot: (300, -5, 16) gives 0xFFFF0010. The alpha of 0xFF keeps even
// black distinct from the transparent word 0.
uint32_t Opaque(int32_t r, int32_t g, int32_t b) {
    auto c = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}
}  // namespace

// The standard distributions may give other values with another library, so tests should compare
// two results on the same image and not expect fixed pixels.
TestImage PhotoLikeImage(int32_t width, int32_t height, uint32_t seed) {
    TestImage image(width, height);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // A sky-to-ground gradient, a few soft discs, fine texture and sensor noise.
    struct Disc {
        double x, y, radius, r, g, b;
    };
    std::vector<Disc> discs;
    for (int i = 0; i < 6; ++i) {
        discs.push_back({unit(random) * width, unit(random) * height,
                         (0.1 + 0.3 * unit(random)) * std::max(width, height), unit(random) * 255,
                         unit(random) * 255, unit(random) * 255});
    }
    std::normal_distribution<double> noise(0.0, 10.0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            double t = double(y) / std::max(1, height - 1);
            double r = 90 + 120 * t + 30 * std::sin(x * 0.05);
            double g = 140 + 60 * (1 - t) + 20 * std::cos(y * 0.07);
            double b = 230 - 170 * t;
            for (const Disc& d : discs) {
                double dist = std::hypot(x - d.x, y - d.y) / d.radius;
                // The disc's weight is 1 at its centre and about 0.14 at its radius. Later discs
                // are blended over earlier ones.
                double w = std::exp(-dist * dist * 2.0);
                r = r * (1 - w) + d.r * w;
                g = g * (1 - w) + d.g * w;
                b = b * (1 - w) + d.b * w;
            }
            double texture = 22.0 * std::sin(x * 0.31 + 3 * std::sin(y * 0.05)) *
                             std::cos(y * 0.27 + 2 * std::cos(x * 0.04)) * (1 - t);
            image.Set(x, y,
                      Opaque(int32_t(r + texture + noise(random)),
                             int32_t(g + 1.3 * texture + noise(random)),
                             int32_t(b + 0.5 * texture + noise(random))));
        }
    }
    return image;
}

// colours must be at least 1 and is an upper bound, since random colours may repeat. Each 4 x 4
// block mixes two picks, which may also be equal, and blocks are cut at the right and bottom
// edges.
TestImage PixelArtImage(int32_t width, int32_t height, int32_t colours, uint32_t seed) {
    TestImage image(width, height);
    std::mt19937 random(seed);
    std::vector<uint32_t> palette;
    for (int32_t i = 0; i < colours; ++i) {
        palette.push_back(
            Opaque(int32_t(random() % 256), int32_t(random() % 256), int32_t(random() % 256)));
    }
    for (int32_t by = 0; by < height; by += 4) {
        for (int32_t bx = 0; bx < width; bx += 4) {
            uint32_t a = palette[random() % palette.size()], b = palette[random() % palette.size()];
            for (int32_t y = by; y < std::min(height, by + 4); ++y) {
                for (int32_t x = bx; x < std::min(width, bx + 4); ++x) {
                    image.Set(x, y, ((x + y) % 3 == 0) ? b : a);
                }
            }
        }
    }
    return image;
}

TestImage GradientImage(int32_t width, int32_t height) {
    TestImage image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The max calls avoid a division by zero in images one pixel wide or high. At width
            // 64, red is 0 at x = 0, 4 at x = 1 and 255 at x = 63.
            image.Set(x, y,
                      Opaque(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                             (x + y) * 255 / std::max(1, width + height - 2)));
        }
    }
    return image;
}

// About one pixel in every starts a run of 1 to 5 transparent pixels, cut at the right edge. The
// scan does not skip a run, so runs can overlap. every must not be 0.
void AddTransparency(TestImage& image, int32_t every, uint32_t seed) {
    std::mt19937 random(seed);
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (random() % uint32_t(every) == 0) {
                int32_t run = int32_t(random() % 5) + 1;
                for (int32_t i = 0; i < run && x + i < image.width; ++i) {
                    image.Set(x + i, y, 0);
                }
            }
        }
    }
}

TestImage IndexedImage(int32_t width, int32_t height, const std::vector<uint32_t>& palette,
                       const std::vector<int32_t>& indexes) {
    TestImage image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The indexes run row by row from the top without padding: at width 8, pixel (2, 1)
            // reads indexes[10]. Neither the list's length nor the palette range is checked.
            image.Set(x, y, palette[size_t(indexes[size_t(y) * size_t(width) + size_t(x)])]);
        }
    }
    return image;
}
