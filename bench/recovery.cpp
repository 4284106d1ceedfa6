// Recovery copies of a 1024 x 1024 map plane with unsaved changes:
// - what the editor's frame spends on the UI thread when a copy is due (the contents hash, the
//   copy of the cells and the file's declaration), beside
// - formatting the whole map file there (what a copy written on the UI thread would cost), and
// - the worker's part: the rows and the safe write (temporary file, fsync, rename).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/program_state.h"
#include "base/file_io.h"
#include "base/settings.h"
#include "editor/editor.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "editor/recovery.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"

namespace fs = std::filesystem;

namespace {
constexpr int kSide = 1024;

// A folder of its own for the copies, removed at the end.
struct BenchFolder {
    fs::path path =
        fs::temp_directory_path() / ("tessellatrix-bench-recovery-" + std::to_string(::getpid()));
    BenchFolder() {
        fs::create_directories(path);
        fs::current_path(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(path, ec);
    }
};

void OpenModifiedPlane() {
    ResetProgramState();
    MapEditor& editor = CurrentEditor();
    editor.open = true;
    MapPlane& plane = editor.planes[0];
    plane = MapPlane{};
    plane.widthCells = plane.heightCells = kSide;
    plane.format.mapType = MAP_TYPE_16;
    plane.format.colourMode = GBA_MODE_8BIT;
    plane.mapFileName = "large.map.c";
    plane.format.cName = "large";
    plane.cells.resize(size_t(kSide) * kSide);
    for (size_t i = 0; i < plane.cells.size(); ++i) {
        plane.cells[i] = uint32_t(i * 2654435761u) & 0x3FF;
    }
    editor.planeElement[0] = -1;
    editor.planeCount = 1;
    PushUndo(0);
    plane.cells[0] ^= 1;
    PushUndo(0);  // modified since its (empty) save
}

void BM_DueTickOnTheUiThread(benchmark::State& state) {
    BenchFolder folder;
    OpenModifiedPlane();
    Settings.editor.recoveryInterval = 1;
    MapPlane& plane = CurrentEditor().planes[0];
    uint64_t tick = 0;
    TickRecovery(tick);  // starts the interval
    for (auto _ : state) {
        plane.cells[1] = uint32_t(tick);  // new contents each time, so the copy is made
        TickRecovery(++tick);
        state.PauseTiming();
        WaitForRecoveryWork();
        state.ResumeTiming();
    }
    state.SetLabel("1024 x 1024 cells");
}
BENCHMARK(BM_DueTickOnTheUiThread)->Unit(benchmark::kMillisecond);

void BM_WholeMapTextOnTheUiThread(benchmark::State& state) {
    BenchFolder folder;
    OpenModifiedPlane();
    for (auto _ : state) {
        std::optional<PendingElementText> text = PreparePlaneText(0);
        FinishElementText(*text);
        benchmark::DoNotOptimize(text->out.Bytes().data());
    }
}
BENCHMARK(BM_WholeMapTextOnTheUiThread)->Unit(benchmark::kMillisecond);

void BM_WorkersRowsAndSafeWrite(benchmark::State& state) {
    BenchFolder folder;
    OpenModifiedPlane();
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<PendingElementText> text = PreparePlaneText(0);
        state.ResumeTiming();
        FinishElementText(*text);
        WriteFileSafelyQuiet("copy.map.c", text->out.Bytes());
        bytes = text->out.Bytes().size();
    }
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_WorkersRowsAndSafeWrite)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
