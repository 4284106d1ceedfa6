// Palette reduction on a 1024 x 1024 photo-like image into 256 colours (the GBA's 8-bit mode,
// colour 0 reserved): the Standard method with the tile conversion's binary tolerance search,
// the bitmap conversion's descending search and the optimal method, each beside the plain
// pixel-by-pixel versions the tests keep as the reference, and beside decoding the image from
// PNG.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/program_state.h"
#include "base/settings.h"
#include "convert/image_codecs/image_codecs.h"
#include "convert/palette_reduction/distinct_colours.h"
#include "convert/palette_reduction/optimal_quantizer.h"
#include "convert/palette_reduction/tolerance_search.h"

// The reference versions and the image generator live with the tests; they are compiled into
// this program as they are, so the figures compare against exactly what the tests compare with.
#include "../tests/core/convert/reference_quantize.cpp"
#include "../tests/core/convert/test_images.cpp"

namespace {
struct Fixture {
    TestImage image;
    std::string png;
    std::vector<uint32_t> indexes, palette;

    explicit Fixture(int32_t size)
        : image(PhotoLikeImage(size, size, 2024)),
          indexes(size_t(size) * size_t(size)),
          palette(257) {
        ResetProgramState();
        png = EncodePng(image.View(), false).value_or(std::string());
    }

    ReductionJob Job() {
        std::fill(palette.begin(), palette.end(), 0);
        ReductionJob job;
        job.indexes = indexes;
        job.palette = palette;
        job.sourceWidth = image.width;
        job.sourceHeight = image.height;
        job.rules = ReductionRules{true, false, nullptr};
        job.source.target = image.View();
        job.source.loaded = image.View();
        return job;
    }
};

Fixture& Photo() {
    static Fixture fixture(1024);
    return fixture;
}

Fixture& SmallPhoto() {
    static Fixture fixture(256);
    return fixture;
}

const StandardParams kInto256{0, 0, 0, 256, true};

void DecodePngBench(benchmark::State& state) {
    Fixture& f = Photo();
    for (auto _ : state) {
        auto decoded = DecodePng(f.png, uint64_t(1) << 32);
        benchmark::DoNotOptimize(decoded);
    }
}

void StandardTilesFast(benchmark::State& state) {
    Fixture& f = Photo();
    int32_t tolerance = 0;
    for (auto _ : state) {
        ReductionJob job = f.Job();
        benchmark::DoNotOptimize(
            QuantizeStandardWithSearch(job, StandardVariant::Tiles, kInto256, &tolerance));
    }
    state.counters["tolerance"] = tolerance;
    ReductionJob job = f.Job();
    state.counters["distinct"] =
        double(CollectDistinctColours(job.source.target, job.sourceWidth, job.sourceHeight,
                                      job.sourceWidth, job.sourceHeight, nullptr)
                   .colours.size());
}

void StandardTilesReference(benchmark::State& state) {
    Fixture& f = Photo();
    int32_t tolerance = 0;
    for (auto _ : state) {
        ReductionJob job = f.Job();
        if (reference::QuantizeStandard(job, StandardVariant::Tiles, kInto256) == -1) {
            benchmark::DoNotOptimize(reference::FindToleranceBinary(job, kInto256, &tolerance));
        }
    }
    state.counters["tolerance"] = tolerance;
}

void StandardBitmapDescendingFast(benchmark::State& state) {
    Fixture& f = state.range(0) == 1024 ? Photo() : SmallPhoto();
    int32_t tolerance = 0;
    for (auto _ : state) {
        ReductionJob job = f.Job();
        benchmark::DoNotOptimize(
            QuantizeStandardWithSearch(job, StandardVariant::Bitmap, kInto256, &tolerance));
    }
    // The walk runs from the job's maxPrecision (512) down to the first overflow, just below the
    // tolerance kept: about 500 passes.
    state.counters["tolerance"] = tolerance;
}

void StandardBitmapDescendingReference(benchmark::State& state) {
    Fixture& f = SmallPhoto();
    int32_t tolerance = 0;
    for (auto _ : state) {
        ReductionJob job = f.Job();
        if (reference::QuantizeStandard(job, StandardVariant::Bitmap, kInto256) == -1) {
            benchmark::DoNotOptimize(reference::FindToleranceDescending(job, kInto256, &tolerance));
        }
    }
    state.counters["tolerance"] = tolerance;
}

void OptimalFast(benchmark::State& state) {
    Fixture& f = Photo();
    for (auto _ : state) {
        ReductionJob job = f.Job();
        benchmark::DoNotOptimize(QuantizeOptimal(job, 0, 255));
    }
}

void OptimalReference(benchmark::State& state) {
    Fixture& f = Photo();
    for (auto _ : state) {
        ReductionJob job = f.Job();
        benchmark::DoNotOptimize(reference::QuantizeOptimal(job, 0, 255));
    }
}
}  // namespace

BENCHMARK(DecodePngBench)->Name("PngDecode/1024")->Unit(benchmark::kMillisecond);
BENCHMARK(StandardTilesFast)->Name("StandardBinary/fast/1024")->Unit(benchmark::kMillisecond);
BENCHMARK(StandardTilesReference)
    ->Name("StandardBinary/reference/1024")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(StandardBitmapDescendingFast)
    ->Name("StandardDescending/fast")
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StandardBitmapDescendingReference)
    ->Name("StandardDescending/reference/256")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(OptimalFast)->Name("Optimal/fast/1024")->Unit(benchmark::kMillisecond);
BENCHMARK(OptimalReference)
    ->Name("Optimal/reference/1024")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
