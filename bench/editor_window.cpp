// The desktop map editor window's frame, on the offscreen Qt platform with the real window:
// - One timer frame of a 1280 x 720 view at zoom 1 over 4 map planes of 16 x 16 blocks with
//   transparency on (every plane blended): EditorWindow::Frame (the engine's frame and the copy
//   out of its buffer) and the repaint of the window that puts the picture on the screen. The
//   editor's timer runs every 10 ms, so a frame must stay under 8 ms.
// - Scrolling a 1024 x 1024 map (16 x 16 blocks) in the same view: one key press of an arrow
//   (a line of scrolling, reversed at the map's edges) and then the frame and repaint. It must
//   keep the same rate.
// The maps, their tileset and palette are written to a temporary folder by the platform's own
// writers and opened through the window as the user opens them.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/program_state.h"
#include "base/settings.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "editor/view_refresh.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "gui/editor/editor_window.h"
#include "project/elements.h"
#include "project/project_path.h"
#include "support/make_element.h"

namespace fs = std::filesystem;

namespace {
constexpr int kViewWidth = 1280, kViewHeight = 720;
constexpr int kBlock = 16, kBlocks = 256;

// A temporary project folder, the current directory while it exists.
struct ProjectFolder {
    fs::path path;
    ProjectFolder() {
        char pattern[] = "/tmp/tessellatrix-bench-XXXXXX";
        path = mkdtemp(pattern);
        fs::current_path(path);
        SetProjectPath((path / "bench.kpj").string());
    }
    ~ProjectFolder() {
        std::error_code ec;
        fs::current_path("/", ec);
        fs::remove_all(path, ec);
    }
};

// A 256-colour palette and 256 blocks, each a disc of colours on the transparent colour 0, as
// the pieces of a decoration plane: where they are transparent the planes below show through.
void WriteTileset() {
    std::mt19937 random(11);
    int mode = GBA_MODE_8BIT;
    std::vector<uint32_t> colours(256);
    for (uint32_t& colour : colours) {
        colour = 0xFF000000u | (random() & 0x1F1F1F);  // 5 bits a channel
    }
    const Element palette = MakeElement(TYPE_PALETTE, "tiles", "tiles.pal.c");
    if (!GbaSavePalette(FormatOf(mode), palette, colours)) {
        std::abort();
    }
    std::vector<uint32_t> pixels(size_t(kBlocks) * kBlock * kBlock);
    for (uint32_t block = 0; block < kBlocks; ++block) {
        const int radius = 5 + int(block % 4);
        for (int y = 0; y < kBlock; ++y) {
            for (int x = 0; x < kBlock; ++x) {
                const int dx = 2 * x - 15, dy = 2 * y - 15;
                const bool inside = dx * dx + dy * dy <= 4 * radius * radius;
                // 8 x 8 tiles in row order inside the block.
                const size_t tile = block * 4 + size_t(y / 8 * 2 + x / 8);
                pixels[tile * 64 + size_t(y % 8 * 8 + x % 8)] =
                    inside ? 1 + (block + uint32_t(x + y)) % 255 : 0;
            }
        }
    }
    const Element tileset = MakeElement(TYPE_TILESET, "tiles", "tiles.til.c");
    if (!GbaSaveTileset(FormatOf(mode, kBlock, kBlock), tileset, &palette, pixels, kBlocks)) {
        std::abort();
    }
}

// A width x height map of random blocks over the tileset, added to the project; its index.
int AddMap(const std::string& name, int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> cells(size_t(width) * height);
    for (uint32_t& cell : cells) {
        cell = random() % kBlocks;
    }
    const Element tileset = MakeElement(TYPE_TILESET, "tiles", "tiles.til.c");
    const Element map = MakeElement(TYPE_MAP, name, name + ".map.c");
    if (!GbaSaveMap(FormatOf(GBA_MODE_8BIT, kBlock, kBlock), map, &tileset, cells, width, height)) {
        std::abort();
    }
    AppendElement(map);
    return Project.count() - 1;
}

// The editor window opened on `maps` (the first as plane 0, the others as backgrounds), sized
// for a 1280 x 720 view, shown and given the focus (a frame draws nothing without it).
std::unique_ptr<EditorWindow> OpenWindow(const std::vector<int>& maps) {
    auto window = std::make_unique<EditorWindow>(nullptr);
    if (!window->Open(maps[0])) {
        std::abort();
    }
    for (size_t i = 1; i < maps.size(); ++i) {
        if (AddBackground(maps[i]) != OPEN_DONE) {
            std::abort();
        }
    }
    SetActivePlane(0);
    Settings.maps.Transparency = 1;
    // The view is the client size less the parts around it (the 128-pixel panel among them).
    window->resize(kViewWidth + kInitialClientWidth - 256,
                   kViewHeight + kInitialClientHeight - 256);
    window->show();
    window->activateWindow();
    for (int k = 0; k < 200 && QApplication::activeWindow() != window.get(); ++k) {
        QApplication::processEvents();
        usleep(1000);
    }
    window->Frame();
    // The tool bar below the buttons takes its own height: the window grows by what the view
    // lacks.
    const EditorView& view = CurrentEditor().view;
    window->resize(window->width() + kViewWidth - view.bufferWidth,
                   window->height() + kViewHeight - view.bufferHeight);
    QApplication::processEvents();
    window->Frame();
    CurrentEditor().messages.Clear();  // "Welcome!" and the plane messages fade out in use
    if (view.bufferWidth != kViewWidth || view.bufferHeight != kViewHeight) {
        std::abort();
    }
    return window;
}

// What one timer tick costs the window: the frame, then the paint that copies it to the screen
// (the frame asks for it; Qt paints the asked region and flushes it to the screen). A tick with
// nothing changed paints nothing, so each measured tick asks for a whole frame, as a scroll does.
void ShowFrame(EditorWindow& window) {
    RequestWholeFrame();
    window.Frame();
    QApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}

// Counts the window's paint events, so the figures are known to include the copy to the screen.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* window) : window_(window) { window->installEventFilter(this); }
    ~PaintCounter() override { window_->removeEventFilter(this); }
    long paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }

  private:
    QWidget* window_;
};

void ReportFrames(benchmark::State& state, double seconds, const PaintCounter& counter) {
    if (counter.paints < long(state.iterations())) {
        state.SkipWithError("a frame was not painted");
        return;
    }
    const double perFrame = seconds / double(state.iterations());
    state.counters["ms_per_frame"] = perFrame * 1000;
    state.counters["fps"] = 1 / perFrame;
    const EditorView& view = CurrentEditor().view;
    state.SetLabel(std::to_string(view.bufferWidth) + "x" + std::to_string(view.bufferHeight) +
                   ", " + std::to_string(CurrentEditor().planeCount) + " planes");
}

void FrameWithFourPlanes(benchmark::State& state) {
    ResetProgramState();
    ProjectFolder folder;
    WriteTileset();
    std::vector<int> maps;
    for (int i = 0; i < 4; ++i) {
        maps.push_back(AddMap("plane" + std::to_string(i), 128, 128, 7u + unsigned(i)));
    }
    std::unique_ptr<EditorWindow> window = OpenWindow(maps);
    const PaintCounter counter(window.get());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ShowFrame(*window);
    }
    ReportFrames(state,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 counter);
    window->close();
}
BENCHMARK(FrameWithFourPlanes)->Unit(benchmark::kMillisecond)->UseRealTime();

void ScrollLargeMap(benchmark::State& state) {
    ResetProgramState();
    ProjectFolder folder;
    WriteTileset();
    std::unique_ptr<EditorWindow> window = OpenWindow({AddMap("large", 1024, 1024, 5)});
    const PaintCounter counter(window.get());
    const int maxScroll = 1024 * kBlock - kViewWidth - kBlock;
    Qt::Key direction = Qt::Key_Right;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int scroll = CurrentEditor().view.scrollX;
        if (scroll >= maxScroll) {
            direction = Qt::Key_Left;
        } else if (scroll <= 0) {
            direction = Qt::Key_Right;
        }
        QKeyEvent press(QEvent::KeyPress, direction, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
        ShowFrame(*window);
    }
    ReportFrames(state,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 counter);
    state.counters["scroll_x"] = CurrentEditor().view.scrollX;
    window->close();
}
BENCHMARK(ScrollLargeMap)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    // The benchmark needs no display: the offscreen platform paints into memory like a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
