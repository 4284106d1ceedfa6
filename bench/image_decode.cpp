// Decoding a photo-like PNG of 1024 x 1024 and of 512 x 512 (made here: smooth colour fields
// with a little noise, so it compresses as a photograph does), and the whole LoadSourceImage of
// the larger one (read, decode, used palette entries, transparency), so other benchmarks can
// compare their figures with the time it takes to get an image in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "convert/image_codecs/image_codecs.h"
#include "convert/image_limits.h"
#include "convert/image_loading.h"
#include "formats/platform.h"

namespace {
// Mixes the two coordinates in wrapping unsigned arithmetic, with no random state, so a pixel gets
// the same noise on every run and the benchmarks decode the same picture.
uint32_t Noise(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The clamp comes before the cast because converting a negative double to unsigned is undefined,
// and a result above 255 would spill into the neighbouring channel when PhotoLike shifts it.
uint32_t Channel(double value) {
    return static_cast<uint32_t>(std::clamp(value, 0.0, 255.0));
}

DecodedImage PhotoLike(int32_t size) {
    DecodedImage image;
    image.width = image.height = size;
    image.pixels.reserve(static_cast<size_t>(size) * size);
    // Both sizes show the same scene: at 512 the scale is 2, so pixel 100 samples u = 200, as
    // pixel 200 does at 1024.
    double scale = 1024.0 / size;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            double u = x * scale, v = y * scale;
            // The remainder 0 to 12 becomes -6 to 6; the cast precedes the subtraction so that it
            // can go negative. One grain shifts all three channels alike.
            int32_t grain = static_cast<int32_t>(Noise(x, y) % 13) - 6;
            uint32_t r = Channel(128 + 90 * std::sin(u / 97.0) * std::cos(v / 131.0) + grain);
            uint32_t g = Channel(110 + 80 * std::sin((u + v) / 173.0) + grain);
            uint32_t b = Channel(100 + 70 * std::cos(u / 59.0 - v / 211.0) + grain);
            image.pixels.push_back(0xFF000000 | r << 16 | g << 8 | b);
        }
    }
    return image;
}

// The first call encodes both pictures, whichever size is asked for, and the callers make it
// outside their timed loops. Any size but 1024 gets the 512 picture.
const std::string& PhotoPng(int32_t size) {
    static std::string png1024 = EncodePng(ViewOf(PhotoLike(1024)), false).value_or("");
    static std::string png512 = EncodePng(ViewOf(PhotoLike(512)), false).value_or("");
    return size == 1024 ? png1024 : png512;
}

void DecodePhotoPng(benchmark::State& state) {
    const std::string& png = PhotoPng(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        std::optional<DecodedImage> image = DecodePng(png, MachineMemoryBytes());
        if (!image) {
            state.SkipWithError("the PNG did not decode");
            break;
        }
        benchmark::DoNotOptimize(image->pixels.data());
    }
    // The rate counts compressed PNG bytes, not decoded pixels.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(png.size()));
}

void LoadPhotoFile(benchmark::State& state) {
    ResetProgramState();
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("tessellatrix-bench-" + std::to_string(getpid()) + ".png");
    {
        // The inner scope closes the stream, which flushes the file before the first load reads
        // it.
        std::ofstream file(path, std::ios::binary);
        const std::string& png = PhotoPng(1024);
        file.write(png.data(), static_cast<std::streamsize>(png.size()));
    }
    for (auto _ : state) {
        std::optional<SourceImage> image = LoadSourceImage(
            path.string(), CurrentColourMode(), Settings.convert.maskColor, ConversionLimits());
        if (!image) {
            state.SkipWithError("the file did not load");
            break;
        }
        benchmark::DoNotOptimize(image->pixels.data());
    }
    // Reached after a failed load too, since the break leaves only the loop.
    std::filesystem::remove(path);
}
}  // namespace

BENCHMARK(DecodePhotoPng)->Name("DecodePng")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodePhotoPng)->Name("DecodePng")->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPhotoFile)->Name("LoadSourceImage/1024")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
