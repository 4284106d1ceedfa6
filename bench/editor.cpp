// The map editor's frame and its undo history.
// - One frame of a 1280 x 720 view at zoom 1 over 4 map planes of 16 x 16 blocks with
//   transparency on (every plane blended), and over 1 plane, in frames per second and as a
//   ratio to filling the same buffer 4 times. The 4-plane frame must stay under 4 ms.
// - The same 4-plane frame with the highlight tool pointing at a value that every cell of the
//   active plane holds, the heaviest preview a tool draws (every visible cell shaded).
// - One undoable edit of a 1024 x 1024 map whose history holds 16 snapshots: the edit, the
//   snapshot and the oldest snapshot dropped, with the bytes the history holds and the process's
//   peak resident memory.
// - The console budget of a 512 x 512 text map (tile numbers, distinct tiles and banks of every
//   cell); its tracker after one edit of one of 4 such planes (that plane alone measured again),
//   and with nothing changed over 20 planes (what each frame of the editor costs).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "app/program_state.h"
#include "base/settings.h"
#include "drawing/work_bitmap.h"
#include "editor/console_budget.h"
#include "editor/console_budget_tracker.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/editor_rendering.h"
#include "editor/editor_undo.h"
#include "editor/tool_input.h"
#include "formats/gba_platform.h"

namespace {
// A plane of width x height cells of 16 x 16 blocks over 256 blocks of 8-bit pixels, each block
// a disc of colours on a transparent ground (index 0), as the pieces of a decoration plane.
void MakePlane(int index, int width, int height, unsigned seed) {
    MapEditor& editor = CurrentEditor();
    MapPlane& plane = editor.planes[size_t(index)];
    plane = MapPlane{};
    std::mt19937 random(seed);
    plane.widthCells = width;
    plane.heightCells = height;
    plane.format.tileWidth = plane.format.tileHeight = plane.cellWidth = plane.cellHeight = 16;
    plane.snapWidth = plane.snapHeight = plane.minCellWidth = plane.minCellHeight = 16;
    plane.blockCount = 256;
    plane.format.mapType = MAP_TYPE_16;
    plane.format.colourMode = GBA_MODE_8BIT;
    for (uint32_t& entry : plane.palette) {
        entry = 0xFF000000u | (random() & 0xFFFFFF);
    }
    plane.tiles.resize(256 * 4 * 64);
    for (uint32_t block = 0; block < 256; ++block) {
        const int radius = 5 + int(block % 4);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int dx = 2 * x - 15, dy = 2 * y - 15;
                const bool inside = dx * dx + dy * dy <= 4 * radius * radius;
                // 8 x 8 tiles in row-major order inside the block.
                const size_t tile = block * 4 + size_t(y / 8 * 2 + x / 8);
                plane.tiles[tile * 64 + size_t(y % 8 * 8 + x % 8)] =
                    inside ? 1 + (block + uint32_t(x + y)) % 255 : 0;
            }
        }
    }
    plane.cells.resize(size_t(width) * height);
    for (uint32_t& cell : plane.cells) {
        cell = random() % 256;
    }
    editor.planeElement[size_t(index)] = -1;
    editor.visibleFlag[size_t(index)] = 1;
    std::array<uint8_t, LINK_SLOTS>& links = editor.planeLinks[size_t(index)];
    links.fill(LINK_END);
    links[0] = uint8_t(index);
}

void OpenView(int planes) {
    ResetProgramState();
    MapEditor& editor = CurrentEditor();
    editor.open = true;
    for (int i = 0; i < planes; ++i) {
        MakePlane(i, 128, 128, 7u + unsigned(i));
    }
    editor.planeCount = planes;
    editor.activePlane = 0;
    Settings.maps.Transparency = 1;
    // A 1280 x 720 view with the 128-pixel panel.
    SetClientSize(1280 + kInitialClientWidth - 256, 720 + kInitialClientHeight - 256);
    editor.messages.Clear();
}

double FourFillsSeconds() {
    const EditorView& view = CurrentEditor().view;
    CurrentEditor().view.target.Select();
    const int rounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < rounds; ++k) {
        for (int f = 0; f < 4; ++f) {
            FillRect(0, 0, view.bufferWidth, view.bufferHeight, 0xFF000000u + uint32_t(k + f));
        }
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// Arguments: the planes, and whether blocks are converted to colours for the frame (1) or every
// pixel looked up in the palette (0).
void ComposeFrames(benchmark::State& state) {
    OpenView(int(state.range(0)));
    CurrentEditor().view.expandTiles = state.range(1) != 0;
    const double fills = FourFillsSeconds();
    uint64_t tick = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ComposeView(tick += 10);
        benchmark::ClobberMemory();
    }
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ratio_to_4_fills"] = perFrame / fills;
    state.counters["ms_per_frame"] = perFrame * 1000;
    state.SetLabel(std::to_string(CurrentEditor().view.bufferWidth) + "x" +
                   std::to_string(CurrentEditor().view.bufferHeight));
}
BENCHMARK(ComposeFrames)
    ->Args({4, 1})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void ComposeFramesWithHighlight(benchmark::State& state) {
    OpenView(4);
    MapEditor& editor = CurrentEditor();
    std::fill(editor.planes[0].cells.begin(), editor.planes[0].cells.end(), 7u);
    ChooseTool(FindTool("highlight"));
    MouseMove(kViewLeft + 300, kViewTop + 200, {});
    uint64_t tick = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ComposeView(tick += 10);
        benchmark::ClobberMemory();
    }
    state.counters["ms_per_frame"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000 /
        double(state.iterations());
}
BENCHMARK(ComposeFramesWithHighlight)->Unit(benchmark::kMillisecond);

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void UndoableEdit(benchmark::State& state) {
    ResetProgramState();
    MapEditor& editor = CurrentEditor();
    editor.open = true;
    MakePlane(0, 1024, 1024, 3);
    editor.planeCount = 1;
    const int64_t snapshot = 1024 * 1024 * 4;
    editor.undoLimit = 16 * snapshot;
    for (int k = 0; k < 16; ++k) {
        editor.planes[0].cells[size_t(k)] ^= 1;
        PushUndo(0);
    }
    uint32_t k = 0;
    for (auto _ : state) {
        editor.planes[0].cells[(k++ * 4099) % editor.planes[0].cells.size()] ^= 1;
        PushUndo(0);
    }
    state.counters["history_MiB"] = double(editor.undoBytes) / (1024 * 1024);
    state.counters["snapshots"] = double(editor.undoHistory[0].snapshots.size());
    state.counters["peak_rss_MiB"] = double(PeakResidentKiB()) / 1024;
}
BENCHMARK(UndoableEdit)->Unit(benchmark::kMillisecond);

// `planes` planes of 512 x 512 cells whose entries carry any tile number, bank and mirror bits.
void OpenBudgetPlanes(int planes) {
    ResetProgramState();
    MapEditor& editor = CurrentEditor();
    editor.open = true;
    editor.undoLimit = int64_t{1} << 40;
    std::mt19937 random(5);
    for (int i = 0; i < planes; ++i) {
        MakePlane(i, 512, 512, 9u + unsigned(i));
        editor.planes[size_t(i)].format.colourMode = GBA_MODE_4BIT;
        for (uint32_t& cell : editor.planes[size_t(i)].cells) {
            cell = random() & 0xFFFF;
        }
        PushUndo(i);
    }
    editor.planeCount = planes;
}

void BudgetOfOnePlane(benchmark::State& state) {
    OpenBudgetPlanes(1);
    int64_t distinct = 0;
    for (auto _ : state) {
        distinct = MeasurePlaneBudget(CurrentEditor().planes[0], 0).distinctTiles;
        benchmark::DoNotOptimize(distinct);
    }
    state.counters["distinct_tiles"] = double(distinct);
    state.counters["cells"] = 512.0 * 512.0;
}
BENCHMARK(BudgetOfOnePlane)->Unit(benchmark::kMillisecond);

void BudgetAfterAnEdit(benchmark::State& state) {
    OpenBudgetPlanes(4);
    MapEditor& editor = CurrentEditor();
    ConsoleBudgetTracker tracker;
    tracker.Update(editor);
    uint32_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.planes[0].cells[(k++ * 4099) % editor.planes[0].cells.size()] ^= 1;
        PushUndo(0);
        state.ResumeTiming();
        tracker.Update(editor);
    }
    state.counters["planes_measured_per_edit"] =
        double(tracker.Measurements() - 4) / double(state.iterations());
}
BENCHMARK(BudgetAfterAnEdit)->Unit(benchmark::kMillisecond);

void BudgetWithNothingChanged(benchmark::State& state) {
    OpenBudgetPlanes(MAX_PLANES);
    ConsoleBudgetTracker tracker;
    tracker.Update(CurrentEditor());
    for (auto _ : state) {
        benchmark::DoNotOptimize(tracker.Update(CurrentEditor()));
    }
}
BENCHMARK(BudgetWithNothingChanged)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
