// The map renderer on a 1024 x 1024 area: filling it (the base the others compare with, in
// pixels a second), covering it with blocks through DrawBlock (8 x 8 and 16 x 16 blocks, opaque
// or keyed, unmirrored or mirrored both ways, opaque or blended), and the whole picture of a map
// of 1024 x 1024 pixels (PreviewMap, GBA bits on, a 4-bit banked tileset). Also the blocks of an
// editor frame of 1280 x 720 with four planes, beside filling that view.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/program_state.h"
#include "drawing/work_bitmap.h"
#include "formats/gba_platform.h"
#include "formats/platform.h"
#include "preview/element_pictures.h"
#include "render/block_drawing.h"

namespace {
constexpr int32_t kSide = 1024;
constexpr int32_t kViewWidth = 1280, kViewHeight = 720;

struct Scene {
    std::vector<uint32_t> palette, tiles, map;
    WorkBitmap buffer;

    Scene() : palette(256), tiles(256 * 64) {
        ResetProgramState();
        for (size_t i = 0; i < palette.size(); ++i) {
            palette[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x010307);
        }
        // Index 0 (transparent when keyed) on about one pixel in five.
        for (size_t i = 0; i < tiles.size(); ++i) {
            tiles[i] = (i * 7 + i / 64) % 5 == 0 ? 0 : static_cast<uint32_t>(1 + i % 15);
        }
        buffer.Create(kViewWidth, kSide, 32, true);
        buffer.Select();
    }

    BlockSource Source(uint32_t size) const {
        BlockSource source;
        source.blockWidth = source.blockHeight = size;
        source.blockCount = static_cast<int32_t>(tiles.size() / 64 / (size * size / 64));
        source.mapType = MAP_TYPE_16;
        source.colourMode = GBA_MODE_4BIT;
        source.palette = palette;
        source.tiles = tiles;
        source.gbaBits = true;
        return source;
    }
};

Scene& TheScene() {
    static Scene scene;
    scene.buffer.Select();
    return scene;
}

// Arguments: width, height of the area filled.
void Fill(benchmark::State& state) {
    TheScene();
    const int32_t w = static_cast<int32_t>(state.range(0)),
                  h = static_cast<int32_t>(state.range(1));
    uint32_t colour = 0;
    for (auto _ : state) {
        FillRect(0, 0, w, h, ++colour);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

// Arguments: block size, keyed, mirrored both ways, alpha (0 opaque).
void Blocks(benchmark::State& state) {
    Scene& scene = TheScene();
    const uint32_t size = static_cast<uint32_t>(state.range(0));
    const bool keyed = state.range(1) != 0;
    const uint32_t flips = state.range(2) != 0 ? 0x0C00 : 0;
    const int32_t alpha = static_cast<int32_t>(state.range(3));
    const BlockSource source = scene.Source(size);
    const int32_t step = static_cast<int32_t>(size);
    for (auto _ : state) {
        uint32_t n = 0;
        for (int32_t y = 0; y < kSide; y += step) {
            for (int32_t x = 0; x < kSide; x += step, ++n) {
                uint32_t value =
                    (n % static_cast<uint32_t>(source.blockCount)) | flips | (n % 16) << 12;
                DrawBlock(x, y, source, value, alpha, !keyed);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// The blocks of an editor frame: four planes of 16 x 16 blocks keyed over a 1280 x 720 view,
// three at the other planes' alpha (128) and the active one at 160, as with transparency on.
void FourPlanes(benchmark::State& state) {
    Scene& scene = TheScene();
    const BlockSource source = scene.Source(16);
    SetDrawClip(kViewWidth, kViewHeight);
    for (auto _ : state) {
        for (int plane = 0; plane < 4; ++plane) {
            const int32_t alpha = plane == 3 ? 160 : 128;
            uint32_t n = static_cast<uint32_t>(plane) * 7;
            for (int32_t y = 0; y < kViewHeight; y += 16) {
                for (int32_t x = 0; x < kViewWidth; x += 16, ++n) {
                    DrawBlock(x, y, source, n % static_cast<uint32_t>(source.blockCount), alpha,
                              false);
                }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 4 * kViewWidth * kViewHeight);
}

void MapPicture(benchmark::State& state) {
    Scene& scene = TheScene();
    const uint32_t size = static_cast<uint32_t>(state.range(0));
    const int32_t cells = kSide / static_cast<int32_t>(size);
    const BlockSource source = scene.Source(size);
    std::vector<uint32_t> map(static_cast<size_t>(cells) * cells);
    for (size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<uint32_t>(i % static_cast<size_t>(source.blockCount)) |
                 (i % 3 == 0 ? 0x400u : 0u) | static_cast<uint32_t>(i % 16) << 12;
    }
    for (auto _ : state) {
        ShownSize shown = PreviewMap(map, cells, cells, source, 0xFFC0C0C0);
        benchmark::DoNotOptimize(shown);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
}  // namespace

BENCHMARK(Fill)
    ->Name("Fill/width/height")
    ->Args({kSide, kSide})
    ->Args({kViewWidth, kViewHeight})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Blocks)
    ->Name("DrawBlock/size/keyed/flipped/alpha")
    ->ArgsProduct({{8, 16}, {0, 1}, {0, 1}, {0, 128}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FourPlanes)->Name("DrawBlock/FourPlanes/1280x720/16")->Unit(benchmark::kMicrosecond);
BENCHMARK(MapPicture)
    ->Name("PreviewMap/1024x1024/tile")
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
