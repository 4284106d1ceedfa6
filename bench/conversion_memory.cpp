// The peak memory of whole conversions of 4096 x 4096 images, as a Makefile runs them, against
// the bound a conversion keeps to and the image limits assume (convert/image_limits.h): 64 MiB
// plus 16 bytes a pixel, 320 MiB at this size. Each case is one run of the real program; its
// peak is the run's largest resident size (ru_maxrss, libraries and all). Counters: PeakMiB,
// BoundMiB, and BytesPerPixel, the peak beyond the 64 MiB shared by the pixels. A case over the
// bound is reported as an error.
//
// The images: a photograph (smooth shapes with noise) for bitmaps, as PNG and as an
// uncompressed 32-bit BMP (its file as large as its pixels); a 64 x 64 block of it repeated for
// tile sets, whose 64 distinct tiles a 16-bit text map holds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "convert/image_codecs/image_codecs.h"
#include "convert/image_limits.h"
#include "spawn_program.h"

namespace {
constexpr int kSide = 4096;

uint32_t Rgb(double r, double g, double b) {
    auto clamp = [](double v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

std::vector<uint32_t> Photo() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kSide) * kSide);
    std::mt19937 random(7);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            double fx = x / double(kSide), fy = y / double(kSide);
            int n = static_cast<int>(random() % 25) - 12;
            pixels[static_cast<size_t>(y) * kSide + x] =
                Rgb(128 + 110 * std::sin(fx * 7 + fy * 3) + n,
                    128 + 110 * std::sin(fy * 5 + fx * fx * 4) + n,
                    128 + 110 * std::cos(fx * 4 - fy * 6) - n);
        }
    }
    return pixels;
}

std::vector<uint32_t> RepeatedBlock(const std::vector<uint32_t>& photo) {
    std::vector<uint32_t> pixels(photo.size());
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            pixels[static_cast<size_t>(y) * kSide + x] =
                photo[static_cast<size_t>(y % 64 + 1000) * kSide + x % 64 + 1000];
        }
    }
    return pixels;
}

struct Fixture {
    std::filesystem::path folder;
    Fixture() {
        folder = std::filesystem::temp_directory_path() /
                 ("tessellatrix-bench-memory-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::vector<uint32_t> photo = Photo();
        PixelView view{photo.data(), kSide, kSide, kSide};
        Write("photo.png", EncodePng(view, false).value());
        Write("photo.bmp", EncodeBmp(view, true).value());
        std::vector<uint32_t> pattern = RepeatedBlock(photo);
        Write("pattern.png",
              EncodePng(PixelView{pattern.data(), kSide, kSide, kSide}, false).value());
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// One conversion from a fresh project; `method` is the convert.mode set before it.
void PeakOf(benchmark::State& state, const std::string& command, int method) {
    const Fixture& data = Data();
    long peakKiB = 0;
    for (auto _ : state) {
        std::filesystem::remove(data.folder / "bench.kpj");
        if (!SpawnProgram(data.folder, {"bench.kpj", "convert.mode " + std::to_string(method)}) ||
            !SpawnProgram(data.folder, {"bench.kpj", command}, {}, &peakKiB)) {
            state.SkipWithError("the conversion failed");
            return;
        }
    }
    const double pixels = double(kSide) * kSide;
    const double peak = double(peakKiB) * 1024;
    const double bound = double(kConversionFixedBytes) + pixels * kConversionBytesPerPixel;
    state.counters["PeakMiB"] = peak / (1 << 20);
    state.counters["BoundMiB"] = bound / (1 << 20);
    state.counters["BytesPerPixel"] = (peak - double(kConversionFixedBytes)) / pixels;
    if (peak > bound) {
        state.SkipWithError("the peak is over 64 MiB plus 16 bytes a pixel");
    }
}

#define PEAK(name, command, method)      \
    void name(benchmark::State& state) { \
        PeakOf(state, command, method);  \
    }                                    \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

PEAK(Tiles4BitNormal, "-tset src=pattern +16c col=16", 0)
PEAK(Tiles8BitNormal, "-tset src=pattern col=256", 0)
PEAK(Tiles4Banks, "-tset src=pattern +16c col=64", 0)
PEAK(Tiles15BitMap32, "-tset src=pattern cmode=15 mapmode=32", 0)
PEAK(Tiles4BanksDithered, "-tset src=pattern +16c col=64", 1)
PEAK(Tiles8BitBest, "-tset src=pattern col=256", 3)
PEAK(Bitmap8BitNormal, "-bmp src=photo col=256", 0)
PEAK(Bitmap8BitHalftone, "-bmp src=photo col=256", 1)
PEAK(Bitmap8BitOptimal, "-bmp src=photo col=256", 2)
PEAK(Bitmap8BitBest, "-bmp src=photo col=256", 3)
PEAK(Bitmap4Bit, "-bmp src=photo cmode=4 col=16", 0)
PEAK(Bitmap15Bit, "-bmp src=photo cmode=15", 0)
PEAK(Bitmap32BitFromBmp, "-bmp src=photo.bmp cmode=32", 0)
}  // namespace

BENCHMARK_MAIN();
