// Several banks after an existing palette: placing a sheet's tiles in the banks that are already
// there (every tile looked up in every used bank), then the new banks for the rest.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "convert/tile_conversion_banks.h"

namespace {
uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

// Eight banks of 15 colours; tile t uses colours of bank t % 8 when it fits, else new colours.
struct Sheet {
    std::vector<uint32_t> palette;
    std::vector<uint32_t> tiles;
};

Sheet MakeSheet(int tileCount, int percentNew) {
    Sheet sheet;
    sheet.palette.assign(128, 0);
    for (int bank = 0; bank < 8; ++bank) {
        for (int e = 1; e < 16; ++e) {
            sheet.palette[bank * 16 + e] = Rgb(bank * 4, e * 2, 31 - bank);
        }
    }
    for (int t = 0; t < tileCount; ++t) {
        bool fresh = t * 100 / tileCount < percentNew;
        int bank = t % 8;
        for (int i = 0; i < 64; ++i) {
            int e = (i * 7 + t) % 15 + 1;
            sheet.tiles.push_back(fresh ? Rgb(31 - e, bank, e) : sheet.palette[bank * 16 + e]);
        }
    }
    return sheet;
}

void KeptBanks(benchmark::State& state) {
    const int tileCount = static_cast<int>(state.range(0));
    const Sheet sheet = MakeSheet(tileCount, static_cast<int>(state.range(1)));
    MultiPaletteOptions options;
    options.colours = 256;
    std::string log;  // the multi-palette conversion's lines stay out of the figures
    CaptureConversionOutput(&log);
    for (auto _ : state) {
        log.clear();
        std::vector<uint32_t> tiles = sheet.tiles;
        KeptBanksResult result = ConvertAfterExistingBanks(tiles.data(), 0, tileCount, 8, 8,
                                                           sheet.palette, 128, true, 256, options);
        benchmark::DoNotOptimize(result.colours);
    }
    CaptureConversionOutput(nullptr);
    state.SetItemsProcessed(state.iterations() * tileCount);
}
}  // namespace

// Tiles, percent of tiles with new colours.
BENCHMARK(KeptBanks)
    ->Args({1024, 0})
    ->Args({1024, 25})
    ->Args({8192, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
