// Reading and writing element files through the "Standard" templates, in MB/s of C text: a
// 512x512 16-bit map (with a one-tile tileset) and a 4096-tile 4-bit tileset.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

#include "app/program_state.h"
#include "base/settings.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "project/elements.h"
#include "support/make_element.h"

namespace {
// Times the writing and reading back of a large map and a large tileset as C text files. One
// fixture, built on the first call of Data(), holds the generated pixels and cells and a temporary
// folder that it makes the current directory. The save functions write from those arrays. The read
// benchmarks save first, so that each can run alone, then compare what they load with the same
// arrays.
struct Fixture {
    Fixture() {
        folder = std::filesystem::temp_directory_path() /
                 ("tessellatrix-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // The elements carry bare file names such as big.til.c, while FileSize() looks in the
        // folder; with the folder current, both reach the same file.
        std::filesystem::current_path(folder);
        ResetProgramState();
        // The fixed seed gives the same data in every run, so that timings compare.
        std::mt19937 random(1);
        // One word per pixel, 64 per 8x8 tile: 262144 words, each 0 to 15 to fit in 4 bits.
        tilesetPixels.resize(4096 * 64);
        for (uint32_t& p : tilesetPixels) {
            p = random() % 16;
        }
        mapCells.resize(512 * 512);
        for (uint32_t& c : mapCells) {
            // 0 to 1023, the range of the ten tile number bits in a text map entry.
            c = random() % 1024;
        }
        int mode = GBA_MODE_4BIT;
        std::vector<uint32_t> one(64, 1);
        GbaSaveTileset(FormatOf(mode, 8, 8), smallTileset, nullptr, one, 1);
        AppendElement(map);
        // The record just appended is the last: with three records, its index is 2.
        mapIndex = Project.count() - 1;
    }
    ~Fixture() {
        std::error_code ec;
        // Leaves the folder before deleting it; the error codes keep the destructor from throwing.
        std::filesystem::current_path(folder.parent_path(), ec);
        std::filesystem::remove_all(folder, ec);
    }
    int64_t FileSize(const std::string& name) const {
        // file_size throws when the file is missing, so a save must come first.
        return static_cast<int64_t>(std::filesystem::file_size(folder / name));
    }

    std::filesystem::path folder;
    std::vector<uint32_t> tilesetPixels, mapCells;
    Element tileset = MakeElement(TYPE_TILESET, "big", "big.til.c");
    Element smallTileset = MakeElement(TYPE_TILESET, "one", "one.til.c");
    Element map = MakeElement(TYPE_MAP, "level", "level.map.c");
    int mapIndex = 0;
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void SaveMap() {
    Fixture& f = Data();
    if (!GbaSaveMap(FormatOf(GBA_MODE_4BIT), f.map, &f.smallTileset, f.mapCells, 512, 512)) {
        std::abort();
    }
}

void SaveTileset() {
    Fixture& f = Data();
    int mode = GBA_MODE_4BIT;
    if (!GbaSaveTileset(FormatOf(mode, 8, 8), f.tileset, nullptr, f.tilesetPixels, 4096)) {
        std::abort();
    }
}

void BM_WriteMap512x512(benchmark::State& state) {
    for (auto _ : state) {
        SaveMap();
    }
    state.SetBytesProcessed(state.iterations() * Data().FileSize("level.map.c"));
}

void BM_ReadMap512x512(benchmark::State& state) {
    SaveMap();
    Fixture& f = Data();
    for (auto _ : state) {
        // New vectors on each pass, so their allocation is part of the measured time.
        std::vector<uint32_t> tiles, cells;
        if (!LoadMap(CurrentElementFormat(), nullptr, tiles, cells, Project[f.mapIndex]).read ||
            cells != f.mapCells) {
            state.SkipWithError("map did not load");
        }
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetBytesProcessed(state.iterations() * f.FileSize("level.map.c"));
}

void BM_WriteTileset4096x4bit(benchmark::State& state) {
    for (auto _ : state) {
        SaveTileset();
    }
    // Counts the text, not the packed pixels, which would be 4096 x 32 = 131072 bytes.
    state.SetBytesProcessed(state.iterations() * Data().FileSize("big.til.c"));
}

void BM_ReadTileset4096x4bit(benchmark::State& state) {
    SaveTileset();
    Fixture& f = Data();
    for (auto _ : state) {
        std::vector<uint32_t> pixels;
        const ElementReading reading =
            LoadTileset(FormatOf(GBA_MODE_4BIT), nullptr, pixels, "big.til.c", false);
        if (reading.tiles != 4096 || pixels != f.tilesetPixels) {
            state.SkipWithError("tileset did not load");
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * f.FileSize("big.til.c"));
}
}  // namespace

BENCHMARK(BM_WriteMap512x512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMap512x512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTileset4096x4bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTileset4096x4bit)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
