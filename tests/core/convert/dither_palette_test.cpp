// Choosing a palette for the dithered picture: the blurred error, the least-squares colours for
// a pattern of entries, their linear solver, and the refinement that puts them together.
#include "convert/palette_reduction/dither_palette_refine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "convert/palette_reduction/blurred_error.h"
#include "convert/palette_reduction/blurred_least_squares.h"
#include "convert/palette_reduction/symmetric_solve.h"
#include "reduction_test_support.h"

namespace {
const DitherOptions kFloyd{DitherMethod::FloydSteinberg, 1.0};

// The plain way: Gaussian elimination with partial pivoting.
std::vector<double> Eliminate(std::vector<double> a, std::vector<double> b, int n) {
    for (int i = 0; i < n; ++i) {
        int pivot = i;
        for (int r = i + 1; r < n; ++r) {
            if (std::fabs(a[size_t(r * n + i)]) > std::fabs(a[size_t(pivot * n + i)])) {
                pivot = r;
            }
        }
        for (int k = 0; k < n; ++k) {
            std::swap(a[size_t(i * n + k)], a[size_t(pivot * n + k)]);
        }
        std::swap(b[size_t(i)], b[size_t(pivot)]);
        for (int r = i + 1; r < n; ++r) {
            const double f = a[size_t(r * n + i)] / a[size_t(i * n + i)];
            for (int k = i; k < n; ++k) {
                a[size_t(r * n + k)] -= f * a[size_t(i * n + k)];
            }
            b[size_t(r)] -= f * b[size_t(i)];
        }
    }
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = n - 1; i >= 0; --i) {
        double value = b[size_t(i)];
        for (int k = i + 1; k < n; ++k) {
            value -= a[size_t(i * n + k)] * x[size_t(k)];
        }
        x[size_t(i)] = value / a[size_t(i * n + i)];
    }
    return x;
}

struct Picture {
    int32_t width, height;
    std::vector<uint32_t> colours;
    DitherPicture View() const { return {colours.data(), nullptr, width, height, size_t(width)}; }
};

Picture Gradient(int32_t width, int32_t height) {
    Picture p{width, height, {}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            p.colours.push_back(Entry(2 + x * 27 / (width - 1), 30 - y * 25 / (height - 1),
                                      (x + y) * 20 / (width + height)));
        }
    }
    return p;
}
}  // namespace

TEST(SymmetricSolve, MatchesGaussianElimination) {
    std::mt19937 random(3);
    for (int n : {1, 2, 5, 17, 40}) {
        // M M^T plus the identity is positive definite.
        std::vector<double> m(size_t(n * n)), a(size_t(n * n), 0.0);
        for (double& v : m) {
            v = double(int(random() % 200) - 100) / 50;
        }
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                for (int k = 0; k < n; ++k) {
                    a[size_t(i * n + j)] += m[size_t(i * n + k)] * m[size_t(j * n + k)];
                }
            }
            a[size_t(i * n + i)] += 1;
        }
        std::vector<double> b(size_t(n) * 3), columns[3];
        for (size_t i = 0; i < b.size(); ++i) {
            b[i] = double(int(random() % 100) - 50);
            columns[i % 3].push_back(b[i]);
        }
        ASSERT_TRUE(SolveSymmetricPositive(a, b, n, 3));
        for (int c = 0; c < 3; ++c) {
            const std::vector<double> x = Eliminate(a, columns[c], n);
            for (int i = 0; i < n; ++i) {
                EXPECT_NEAR(b[size_t(i * 3 + c)], x[size_t(i)], 1e-7) << n << " " << i;
            }
        }
    }
    std::vector<double> b = {1, 1};
    EXPECT_FALSE(SolveSymmetricPositive({1, 2, 2, 1}, b, 2, 1));  // indefinite
}

// The low-pass sees through a fine pattern: a checkerboard of two colours around a flat colour
// is far from it pixel by pixel, close to it blurred; an equal picture is no error at all.
TEST(BlurredError, FinePatternsLookLikeTheirMean) {
    const std::vector<uint32_t> palette = {Entry(10, 10, 10), Entry(14, 14, 14), Entry(12, 12, 12)};
    Picture flat{16, 16, std::vector<uint32_t>(256, palette[2])};
    DitheredPicture checker, same;
    for (int32_t i = 0; i < 256; ++i) {
        checker.entries.push_back((i % 16 + i / 16) % 2);
        same.entries.push_back(2);
    }
    const double blurred = BlurredSquaredError(flat.View(), checker, palette);
    EXPECT_EQ(BlurredSquaredError(flat.View(), same, palette), 0);
    EXPECT_GT(blurred, 0);
    EXPECT_LT(blurred, 0.1 * 256 * 3 * 4);  // each pixel is 2 levels off in every channel
}

// With every pixel of an area on one entry, the entry that serves the area best is the area's
// colour; fixed entries and entries nobody took stay where they are.
TEST(BlurredLeastSquares, AnAreaOnOneEntryMovesItToTheAreaColour) {
    const std::vector<uint32_t> palette = {Entry(3, 3, 3), Entry(20, 5, 9), Entry(30, 30, 30)};
    Picture picture{12, 12, std::vector<uint32_t>(144, Entry(17, 8, 11))};
    DitheredPicture dithered;
    dithered.entries.assign(144, 1);
    dithered.entries[0] = 0;
    const std::vector<PaletteRange> movable = {{1, 3}};
    const std::vector<uint32_t> moved =
        BlurredLeastSquaresPalette(picture.View(), dithered, palette, movable, 31);
    EXPECT_EQ(moved[0], palette[0]);
    EXPECT_EQ(moved[2], palette[2]);
    // Pixel 0 shows the fixed dark entry: the others compensate a little around it.
    EXPECT_EQ(moved[1] >> 24, 0xFFu);
    EXPECT_NEAR(double((moved[1] >> 16) & 0xFF), 17, 1);
    EXPECT_NEAR(double((moved[1] >> 8) & 0xFF), 8, 1);
    EXPECT_NEAR(double(moved[1] & 0xFF), 11, 1);
}

// The refined palette is never worse than the one given, its error is the error of dithering
// with it, and on a smooth gradient a nearest-colour palette gains a lot.
TEST(DitherPaletteRefine, LowersTheBlurredErrorOfTheDitheredPicture) {
    const Picture picture = Gradient(48, 32);
    std::vector<uint32_t> palette = {Entry(0, 0, 0),  Entry(8, 26, 3),   Entry(22, 26, 8),
                                     Entry(8, 10, 9), Entry(22, 10, 14), Entry(15, 18, 10)};
    const std::vector<PaletteRange> ranges = {{0, 6}}, movable = {{1, 6}};
    const DitheredPicture before = DitherOntoPalettes(picture.View(), palette, ranges, kFloyd);
    const double given = BlurredSquaredError(picture.View(), before, palette);
    std::vector<uint32_t> refined = palette;
    const double error = RefinePaletteForDither(picture.View(), refined, ranges, movable, kFloyd);
    EXPECT_EQ(refined[0], palette[0]);
    EXPECT_LT(error, 0.8 * given);
    const DitheredPicture after = DitherOntoPalettes(picture.View(), refined, ranges, kFloyd);
    EXPECT_DOUBLE_EQ(BlurredSquaredError(picture.View(), after, refined), error);
}
