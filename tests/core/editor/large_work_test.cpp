// The editor at the sizes a person reaches on large projects: twenty planes of 1024 x 1024
// cells opened from their files, a tileset of 8192 tiles, a 1024 x 1024 selection, histories
// that meet their memory limit, and the memory the editor accounts for.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <random>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "core/editor/memory_planes.h"
#include "editor/editing_tools.h"
#include "editor/editor_input.h"
#include "editor/editor_memory.h"
#include "editor/editor_rendering.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "editor/plane_properties.h"

namespace {
using LargeWork = EditorTest;

constexpr int kSide = 1024;

std::vector<uint32_t> RandomCells(int width, int height, uint32_t modulo, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> cells(size_t(width) * size_t(height));
    for (uint32_t& cell : cells) {
        cell = random() % modulo;
    }
    return cells;
}

// Sum of the snapshot buffers of every history, and of what each history says it holds.
int64_t SnapshotBytes() {
    int64_t bytes = 0;
    for (const UndoHistory& history : CurrentEditor().undoHistory) {
        int64_t own = 0;
        for (const std::vector<uint8_t>& snapshot : history.snapshots) {
            own += int64_t(snapshot.capacity());
        }
        EXPECT_EQ(own, history.bytes);
        bytes += own;
    }
    return bytes;
}

TEST_F(LargeWork, TwentyPlanesOfAMillionCellsOpenEditUndoAndSaveBack) {
    const std::vector<uint32_t> cells = RandomCells(kSide, kSide, 8, 5);
    const int first = AddMap("plane1", kSide, kSide, cells);
    std::vector<int> elements = {first};
    // The other planes are the same file under their own names (the 21st is never read).
    for (int k = 2; k <= MAX_PLANES + 1; ++k) {
        const std::string name = "plane" + std::to_string(k);
        std::filesystem::create_hard_link("plane1.map.c", name + ".map.c");
        Element map = MakeElement(TYPE_MAP, name, name + ".map.c");
        AppendElement(map);
        elements.push_back(Project.count() - 1);
    }
    ASSERT_TRUE(OpenEditor(first));
    for (int k = 1; k < MAX_PLANES; ++k) {
        ASSERT_EQ(AddBackground(elements[size_t(k)]), OPEN_DONE) << k;
    }
    ASSERT_EQ(editor.planeCount, MAX_PLANES);
    EXPECT_EQ(AddBackground(elements[MAX_PLANES]), OPEN_FAILED);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: The background limit is reached!"});
    for (int k = 0; k < MAX_PLANES; ++k) {
        ASSERT_EQ(editor.planes[size_t(k)].cells, cells) << k;
    }
    EXPECT_EQ(editor.undoBytes, int64_t(MAX_PLANES) * kSide * kSide * 4);

    // A brush stroke across the whole of five linked planes, then undone on all of them.
    LinkPlanes({0, 5, 10, 15, 19});
    SetActivePlane(0);
    SetCurrentPattern(7);
    PaintBrush(0, 0, kSide * 16 - 1, kSide * 16 - 1, false);
    for (int k : {0, 5, 10, 15, 19}) {
        EXPECT_EQ(editor.planes[size_t(k)].cells, std::vector<uint32_t>(cells.size(), 7)) << k;
    }
    EXPECT_EQ(editor.planes[1].cells, cells);
    EXPECT_EQ(editor.undoBytes, int64_t(MAX_PLANES + 5) * kSide * kSide * 4);
    UndoLinked();
    for (int k : {0, 5, 10, 15, 19}) {
        EXPECT_EQ(editor.planes[size_t(k)].cells, cells) << k;
    }

    // A million cells are written back and read again unchanged.
    editor.planes[19].cells[kSide * kSide - 1] = 3;
    PushUndo(19);
    ASSERT_TRUE(SavePlane(19));
    std::vector<uint32_t> saved = editor.planes[19].cells;
    ReleaseEditor();
    ASSERT_TRUE(OpenEditor(elements[19]));
    EXPECT_EQ(editor.planes[0].cells, saved);
}

// 8192 blocks of 8 x 8 pixels; every pixel of block n is palette index n % 255 + 1, and the
// palette's colours are all different.
void WriteLargeTileset() {
    const int mode = GBA_MODE_8BIT;
    Element palette = MakeElement(TYPE_PALETTE, "many_pal", "many.pal.c");
    std::vector<uint32_t> colours(256);
    for (uint32_t i = 0; i < 256; ++i) {
        // 256 colours that stay apart in 15 bits: red from the low 5 bits, green from the rest.
        colours[i] = 0xFF000000u | (i & 31) << 19 | (i >> 5) << 13;
    }
    ASSERT_TRUE(GbaSavePalette(FormatOf(mode), palette, colours));
    Element tileset = MakeElement(TYPE_TILESET, "many", "many.til.c");
    std::vector<uint32_t> pixels(size_t(8192) * 64);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = uint32_t(i / 64 % 255 + 1);
    }
    ASSERT_TRUE(GbaSaveTileset(FormatOf(mode), tileset, &palette, pixels, 8192));
}

TEST_F(LargeWork, AMapOverATilesetOf8192TilesShowsAndPicksTheLastOnes) {
    WriteLargeTileset();
    tilesetFile = "many.til.c";
    tileWidth = tileHeight = 8;
    // 128 x 64 cells: cell i shows block i, so every block of the tileset is on the map. Tile
    // numbers past 1023 need 32-bit entries (a text map's upper bits are mirrors and banks).
    const int map = AddMap("atlas", 128, 64, Numbered(128, 64, 8192), MAP_TYPE_32);
    ASSERT_TRUE(OpenEditor(map));
    const MapPlane& plane = editor.planes[0];
    ASSERT_EQ(plane.blockCount, 8192);
    ASSERT_EQ(plane.tiles.size(), size_t(8192) * 64);

    // The view over the last row of cells, blocks 8064 to 8191.
    SetClientSize(kInitialClientWidth - 256 + 1024, kInitialClientHeight - 256 + 8);
    ASSERT_EQ(editor.view.bufferWidth, 1024);
    editor.view.scrollY = 63 * 8;
    ClampScroll();
    ASSERT_EQ(editor.view.scrollY, 63 * 8);
    editor.messages.Clear();
    ComposeView(0);
    for (int column = 0; column < 128; column += 9) {
        const uint32_t block = uint32_t(63 * 128 + column);
        EXPECT_EQ(editor.view.target.PixelAt(column * 8 + 3, 3), plane.palette[block % 255 + 1])
            << block;
    }

    // The last block is picked from the panel, painted, and shown like the others.
    PickPattern(8191);
    EXPECT_EQ(editor.currentPattern, 8191u);
    PaintBrush(0, 63 * 8, 7, 63 * 8 + 7, true);
    EXPECT_EQ(editor.planes[0].cells[63 * 128], 8191u);
    editor.messages.Clear();
    ComposeView(10);
    EXPECT_EQ(editor.view.target.PixelAt(3, 3), plane.palette[8191 % 255 + 1]);
    // A value past the tileset draws nothing: the background shows.
    editor.planes[0].cells[63 * 128 + 1] = 8192;
    ComposeView(20);
    EXPECT_EQ(editor.view.target.PixelAt(8 + 3, 3), editor.view.background);
}

TEST_F(LargeWork, ASelectionOf1024By1024CellsIsCopiedPastedElsewhereAndUndone) {
    // Two linked planes a little wider than a selection may be, of 8-pixel cells; some cells
    // hold the invisible block.
    constexpr int kWidth = kSide + 8;
    const int ground = AddMemoryMapPlane(kWidth, kSide);
    const int decor = AddMemoryMapPlane(kWidth, kSide);
    LinkMemoryPlanes({ground, decor});
    editor.planes[size_t(ground)].cells = RandomCells(kWidth, kSide, 0x10000, 1);
    editor.planes[size_t(decor)].cells = RandomCells(kWidth, kSide, 0x10000, 2);
    editor.planes[size_t(ground)].cells[5] = 0xFFFF;
    PushUndoLinked();
    const std::array<std::vector<uint32_t>, 2> before = {editor.planes[0].cells,
                                                         editor.planes[1].cells};

    // 1025 cells across are refused, 1024 accepted.
    CopySelection(0, 0, (kSide + 1) * 8 - 1, 7, true);
    EXPECT_FALSE(editor.clipboard.Held());
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Oops...: Selection is too big to be copied."});
    CopySelection(0, 0, kSide * 8 - 1, kSide * 8 - 1, false);
    ASSERT_EQ(editor.clipboard.width, kSide);
    ASSERT_EQ(editor.clipboard.height, kSide);

    // Painted from one cell right and down to the far edges: the brush tiles from the
    // rectangle's corner, wrapping after 1024 cells, and the invisible block leaves its cell.
    PaintBrush(8, 8, kWidth * 8 - 1, kSide * 8 - 1, false);
    for (int plane = 0; plane < 2; ++plane) {
        const std::vector<uint32_t>& cells = editor.planes[size_t(plane)].cells;
        const std::vector<uint32_t>& old = before[size_t(plane)];
        size_t wrong = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = size_t(y) * kWidth + size_t(x);
                uint32_t want = old[at];
                if (x > 0 && y > 0) {
                    const uint32_t brush = old[size_t(y - 1) * kWidth + size_t((x - 1) % kSide)];
                    want = brush == 0xFFFF ? old[at] : brush;
                }
                wrong += cells[at] != want;
            }
        }
        EXPECT_EQ(wrong, 0u) << plane;
    }
    EXPECT_EQ(editor.planes[0].cells[kWidth + 6], before[0][kWidth + 6]);
    UndoLinked();
    EXPECT_EQ(editor.planes[0].cells, before[0]);
    EXPECT_EQ(editor.planes[1].cells, before[1]);
}

// Three linked planes edited together until their histories meet the limit, against a plain
// list of the states that the limit lets the histories keep.
TEST_F(LargeWork, LongHistoriesStayWithinTheirLimitAndKeepTheNewestStates) {
    constexpr int kWidth = 256, kHeight = 128;
    constexpr int64_t kSnapshot = int64_t(kWidth) * kHeight * 4;
    const std::vector<int> planes = {AddMemoryMapPlane(kWidth, kHeight),
                                     AddMemoryMapPlane(kWidth, kHeight),
                                     AddMemoryMapPlane(kWidth, kHeight)};
    LinkMemoryPlanes(planes);
    editor.undoLimit = 40 * kSnapshot;
    // The newest states of plane 0, more than its history can keep.
    std::deque<std::vector<uint32_t>> states = {editor.planes[0].cells};
    std::mt19937 random(9);
    for (int edit = 0; edit < 600; ++edit) {
        for (int plane : planes) {
            editor.planes[size_t(plane)].cells[random() % (kWidth * kHeight)] = random();
        }
        PushUndoLinked();
        states.push_back(editor.planes[0].cells);
        if (states.size() > 64) {
            states.pop_front();
        }
        // Each history keeps as many snapshots as the limit leaves it, never fewer than two.
        ASSERT_LE(editor.undoBytes, editor.undoLimit + int64_t(planes.size()) * kSnapshot);
    }
    EXPECT_TRUE(editor.undoHistory[0].dirty);
    EXPECT_EQ(editor.undoBytes, SnapshotBytes());
    const size_t kept = editor.undoHistory[0].snapshots.size();
    EXPECT_GE(kept, 13u);
    for (size_t back = 1; back < kept; ++back) {
        UndoLinked();
        ASSERT_EQ(editor.planes[0].cells, states[states.size() - 1 - back]) << back;
    }
    UndoLinked();
    EXPECT_EQ(editor.planes[0].cells, states[states.size() - kept]);
    // Back at the oldest state kept, the plane is still modified: older ones were dropped.
    EXPECT_NE(editor.window.title.find('*'), std::string::npos);
}

// The "Mem:" figure is the bytes the snapshots really hold, however a history changed: edits,
// a cut redo branch, the limit, a clear, a resize, a list that grew, a plane reopened, a reset.
TEST_F(LargeWork, TheMemoryFigureIsTheBytesTheSnapshotsHold) {
    const int ground = AddMap("ground", 40, 30, Numbered(40, 30, 8));
    const int other = AddMap("other", 10, 10, Numbered(10, 10, 8));
    ASSERT_TRUE(OpenEditor(ground));
    const int list = AddMemoryListPlane(40, 30);
    const auto check = [&](const char* step) {
        EXPECT_EQ(editor.undoBytes, SnapshotBytes()) << step;
        EXPECT_EQ(editor.window.memoryText, MemoryText(editor.undoBytes)) << step;
        EXPECT_EQ(EditorMemoryUse().histories, editor.undoBytes) << step;
    };
    check("opened");
    for (int k = 0; k < 5; ++k) {
        editor.planes[0].cells[size_t(k)] = 3;
        PushUndo(0);
    }
    Undo(0);
    Undo(0);
    PushUndo(0);
    check("redo branch cut");
    editor.undoLimit = editor.undoBytes;
    PushUndo(0);
    check("limit");
    editor.undoLimit = int64_t{1} << 40;
    for (int k = 0; k < 40; ++k) {
        AddObject(list, k, k, k);
    }
    PushUndo(list);
    check("list grew");
    ClearUndo(list);
    check("cleared");
    ASSERT_TRUE(ResizePlane(0, 64, 48));
    check("resized");
    TestHost().answers.push_back(MsgAnswer::No);  // the edits of "ground" go
    ASSERT_EQ(ReopenPlane(other, 0), OPEN_DONE);
    check("reopened");
    ResetPlanes();
    check("reset");
    EXPECT_EQ(editor.undoBytes, 0);
}

TEST_F(LargeWork, TheAccountFollowsTheBuffersAndClosingFreesTheDrawing) {
    const int map = AddMap("level", 64, 64, Numbered(64, 64, 8));
    ASSERT_TRUE(OpenEditor(map));
    SetClientSize(kInitialClientWidth, kInitialClientHeight);
    ComposeView(0);
    CopySelection(0, 0, 16 * 10 - 1, 16 * 10 - 1, true);
    const EditorMemory memory = EditorMemoryUse();
    const MapPlane& plane = editor.planes[0];
    EXPECT_EQ(memory.planes, int64_t((plane.cells.size() + plane.tiles.size()) * 4));
    EXPECT_EQ(memory.histories, 64 * 64 * 4);
    // A slot is allocated whole when first used and kept for the run (earlier tests may have
    // filled others).
    EXPECT_GE(memory.clipboard, int64_t(CLIP_SIZE) * CLIP_SIZE * 4);
    // The view and panel buffers, and the tileset's blocks in colours for the frame.
    EXPECT_EQ(memory.drawing,
              int64_t(256) * 256 * 4 +
                  int64_t(editor.view.panelTarget.stride) * editor.view.panelTarget.rows * 4 +
                  int64_t(plane.tiles.size()) * 4);
    EXPECT_EQ(memory.Total(), memory.planes + memory.histories + memory.clipboard + memory.drawing);
    ReleaseEditor();
    EXPECT_EQ(EditorMemoryUse().drawing, 0);
}
}  // namespace
