// The editor's memory truth at large sizes: for each case, the peak resident memory the process
// reaches, how much it grew over the resident memory before the case, the growth of what the
// editor accounts for (EditorMemoryUse: planes, undo histories, clipboard and drawing), and the
// time of one edit. Each case runs in a child process of its own, which resets its peak before
// the case starts (clear_refs), so one case's memory does not hide another's. A case whose
// resident growth passes the accounted growth by more than 20 % is reported as an error.
// - Planes20: twenty 1024 x 1024 planes opened from their files; an edit is a 16 x 16 brush on
//   five linked planes (five snapshots of 4 MiB), then a 1280 x 720 frame.
// - Tiles8192: a 1024 x 1024 map over a tileset of 8192 tiles; an edit is a 16 x 16 brush, then
//   a frame.
// - Selection1024: two linked 1024 x 1024 planes; an edit is copying all of them and pasting.
// - HistoryLimit: a plane of 1024 x 1024, 64 x 64 or 8 x 8 cells edited until its history meets
//   its limit of 64 MiB (16 snapshots of 4 MiB, 4096 of 16 kB) or its 100001 snapshots (of
//   256 bytes). Each snapshot also costs about 56 bytes of bookkeeping that the figure does not
//   count, so below about 70 cells a plane's history passes the 20 % (2 x 2 cells: 1.5 MiB
//   counted, 5.9 MiB resident).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "app/program_state.h"
#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/editor_memory.h"
#include "editor/editor_planes.h"
#include "editor/editor_rendering.h"
#include "editor/editor_undo.h"
#include "editor/plane_properties.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "project/elements.h"
#include "support/make_element.h"

namespace fs = std::filesystem;

namespace {
// What a child reports back through its pipe.
struct CaseResult {
    double editSeconds = 0;      // mean time of one edit
    int64_t baselineKiB = 0;     // VmRSS before the case
    int64_t peakKiB = 0;         // VmHWM at its end
    int64_t accountedBytes = 0;  // growth of EditorMemoryUse().Total() at its largest
    int64_t historyBytes = 0;    // undoBytes at the end
    bool ok = false;
};

int64_t StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            return std::stoll(line.substr(length + 1));
        }
    }
    return -1;
}

// The resident size before a case, after the allocator gave back what the set-up freed; the
// peak (VmHWM) starts again from it.
int64_t StartCase() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS:");
}

// Accounted bytes and the largest growth seen, sampled after every step of a case.
class Account {
  public:
    Account() : start_(EditorMemoryUse().Total()) {}
    void Sample() { largest_ = std::max(largest_, EditorMemoryUse().Total() - start_); }
    int64_t Largest() const { return largest_; }

  private:
    int64_t start_;
    int64_t largest_ = 0;
};

// A folder with a 256-colour palette, a tileset of `tiles` 8 x 8 tiles and a 1024 x 1024 16-bit
// map of random blocks, named `map` in the project; `copies` more map elements are the same file
// under other names (hard links).
std::vector<int> WriteMaps(const fs::path& folder, int tiles, int copies) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
    int mode = GBA_MODE_8BIT;
    const Element palette = MakeElement(TYPE_PALETTE, "pal", "large.pal.c");
    std::vector<uint32_t> colours(256);
    for (uint32_t i = 0; i < 256; ++i) {
        colours[i] = 0xFF000000u | (i & 31) << 19 | (i >> 5) << 13;
    }
    GbaSavePalette(FormatOf(mode), palette, colours);
    const Element tileset = MakeElement(TYPE_TILESET, "tiles", "large.til.c");
    std::vector<uint32_t> pixels(size_t(tiles) * 64);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = uint32_t((i / 64 + i % 7) % 255 + 1);
    }
    GbaSaveTileset(FormatOf(mode, 8, 8), tileset, &palette, pixels, tiles);
    const Element map = MakeElement(TYPE_MAP, "map1", "map1.map.c");
    std::mt19937 random(11);
    std::vector<uint32_t> cells(size_t(1024) * 1024);
    for (uint32_t& cell : cells) {
        cell = random() % uint32_t(tiles);
    }
    GbaSaveMap(FormatOf(mode), map, &tileset, cells, 1024, 1024);
    std::vector<int> elements;
    AppendElement(map);
    elements.push_back(Project.count() - 1);
    for (int k = 2; k <= copies + 1; ++k) {
        Element copy = map;
        copy.name = "map" + std::to_string(k);
        copy.file = copy.name + ".map.c";
        fs::create_hard_link(map.file, copy.file);
        AppendElement(copy);
        elements.push_back(Project.count() - 1);
    }
    return elements;
}

// The window laid out for a view of 1280 x 720 at zoom 1.
void LayOut() {
    SetClientSize(1280 + kInitialClientWidth - 256, 720 + kInitialClientHeight - 256);
}

template <typename Edit>
double TimeEdits(int count, Account& account, Edit edit) {
    double seconds = 0;
    for (int k = 0; k < count; ++k) {
        const auto start = std::chrono::steady_clock::now();
        edit(k);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EditorFrame(uint64_t(k) * 10 + 10, true);  // as the window's timer draws it
        account.Sample();
    }
    return seconds / count;
}

// A brush of 16 x 16 cells of one value somewhere on the active plane and its linked ones.
void BrushEdit(int k) {
    SetCurrentPattern(uint32_t(k % 200));
    const int32_t x = (k * 397) % 1000 * 8, y = (k * 211) % 1000 * 8;
    PaintBrush(x, y, x + 16 * 8 - 1, y + 16 * 8 - 1, false);
}

// One case over the files of `maps`: `open` opens its planes (false when it could not), then
// `edits` edits, each followed by a frame; `done` tells whether the editor ended as expected.
CaseResult Measure(const std::function<bool(Account&)>& open, int edits,
                   const std::function<void(int)>& edit, const std::function<bool()>& done) {
    CaseResult result;
    result.baselineKiB = StartCase();
    Account account;
    if (!open(account)) {
        return result;
    }
    LayOut();
    result.editSeconds = TimeEdits(edits, account, edit);
    result.ok = done();
    result.accountedBytes = account.Largest();
    return result;
}

CaseResult Planes20(const fs::path& folder) {
    const std::vector<int> maps = WriteMaps(folder, 256, MAX_PLANES - 1);
    return Measure(
        [&](Account& account) {
            if (!OpenEditor(maps[0])) {
                return false;
            }
            for (int k = 1; k < MAX_PLANES; ++k) {
                if (AddBackground(maps[size_t(k)]) != OPEN_DONE) {
                    return false;
                }
                account.Sample();
            }
            LinkPlanes({0, 4, 8, 12, 16});
            return true;
        },
        8, BrushEdit, [] { return CurrentEditor().planeCount == MAX_PLANES; });
}

CaseResult Tiles8192(const fs::path& folder) {
    const std::vector<int> maps = WriteMaps(folder, 8192, 0);
    return Measure([&](Account&) { return OpenEditor(maps[0]); }, 16, BrushEdit,
                   [] { return CurrentEditor().planes[0].blockCount == 8192; });
}

CaseResult Selection1024(const fs::path& folder) {
    const std::vector<int> maps = WriteMaps(folder, 256, 1);
    return Measure(
        [&](Account&) {
            if (!OpenEditor(maps[0]) || AddBackground(maps[1]) != OPEN_DONE) {
                return false;
            }
            LinkPlanes({0, 1});
            return true;
        },
        8,
        [](int) {
            CopySelection(0, 0, 1024 * 8 - 1, 1024 * 8 - 1, false);
            PasteClipboard();
        },
        [] { return CurrentEditor().clipboard.width == 1024; });
}

// One plane of side x side cells whose history holds at most `limit` bytes; 4 times as many
// edits as the limit holds snapshots.
CaseResult HistoryLimit(int side, int64_t limit) {
    ResetProgramState();
    MapEditor& editor = CurrentEditor();
    CaseResult result;
    result.baselineKiB = StartCase();
    Account account;
    editor.open = true;
    MapPlane& plane = editor.planes[0];
    plane.widthCells = plane.heightCells = side;
    plane.cells.assign(size_t(side) * size_t(side), 0);
    editor.planeCount = 1;
    editor.planeElement[0] = -1;
    editor.planeLinks[0].fill(LINK_END);
    editor.planeLinks[0][0] = 0;
    editor.undoLimit = limit;
    PushUndo(0);
    const int64_t snapshot = int64_t(side) * side * 4;
    const int edits = int(std::min<int64_t>(4 * limit / snapshot, 4 * UNDO_MAX_POSITION));
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < edits; ++k) {
        plane.cells[size_t(k) * 7919 % plane.cells.size()] ^= 1;
        PushUndo(0);
        if (k % 64 == 0) {
            account.Sample();
        }
    }
    account.Sample();
    result.editSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / edits;
    result.ok = editor.undoBytes <= limit + snapshot;
    result.accountedBytes = account.Largest();
    return result;
}

// The folder of the case's files, named after the benchmark process.
fs::path Scratch() {
    static const fs::path folder =
        fs::temp_directory_path() / ("tessellatrix-large-work-" + std::to_string(getpid()));
    return folder;
}

// Runs the case in a child process and reports its figures as counters.
void RunCase(benchmark::State& state, const std::function<CaseResult()>& run) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        ResetProgramState();
        CaseResult result = run();
        result.peakKiB = StatusKiB("VmHWM:");
        result.historyBytes = CurrentEditor().undoBytes;
        const ssize_t written = write(pipeEnds[1], &result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    close(pipeEnds[1]);
    CaseResult result;
    const bool read_ = read(pipeEnds[0], &result, sizeof result) == sizeof result;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::error_code ec;
    fs::remove_all(Scratch(), ec);
    for (auto _ : state) {
        state.SetIterationTime(result.editSeconds);
    }
    if (!read_ || !result.ok) {
        state.SkipWithError("the case did not complete");
        return;
    }
    const double MiB = 1024.0 * 1024.0;
    const double growth = double(result.peakKiB - result.baselineKiB) * 1024.0;
    state.counters["peak_MiB"] = double(result.peakKiB) / 1024.0;
    state.counters["growth_MiB"] = growth / MiB;
    state.counters["accounted_MiB"] = double(result.accountedBytes) / MiB;
    state.counters["growth_per_accounted"] =
        growth / double(std::max<int64_t>(result.accountedBytes, 1));
    state.counters["history_MiB"] = double(result.historyBytes) / MiB;
    state.counters["edit_ms"] = result.editSeconds * 1000.0;
    if (growth > 1.2 * double(result.accountedBytes)) {
        state.SkipWithError("resident memory grew more than 20 % past what the editor accounts");
    }
}

void BM_Planes20(benchmark::State& state) {
    RunCase(state, [] { return Planes20(Scratch()); });
}
void BM_Tiles8192(benchmark::State& state) {
    RunCase(state, [] { return Tiles8192(Scratch()); });
}
void BM_Selection1024(benchmark::State& state) {
    RunCase(state, [] { return Selection1024(Scratch()); });
}
void BM_HistoryLimit(benchmark::State& state) {
    const int side = int(state.range(0));
    RunCase(state, [side] { return HistoryLimit(side, int64_t{64} << 20); });
}
BENCHMARK(BM_Planes20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tiles8192)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Selection1024)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryLimit)
    ->Arg(1024)
    ->Arg(64)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    Scratch();  // named after this process, before any child starts
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
