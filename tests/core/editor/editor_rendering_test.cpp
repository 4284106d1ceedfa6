#include "editor/editor_rendering.h"

#include <gtest/gtest.h>

#include <random>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "editor/editor_input.h"
#include "editor/plane_properties.h"
#include "formats/gba_platform.h"
#include "render/text_drawing.h"

namespace {
using EditorRendering = EditorTest;

// The blend of every alpha primitive, written out: (s x a + d x (255 - a)) >> 8 per channel,
// the destination's fourth byte kept.
uint32_t Blend(uint32_t source, uint32_t destination, uint32_t a) {
    uint32_t out = destination & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = source >> shift & 0xFF, d = destination >> shift & 0xFF;
        out |= ((s * a + d * (255 - a)) >> 8) << shift;
    }
    return out;
}

// A colour reference 0x00BBGGRR as a pixel word.
uint32_t Pixel(uint32_t colourRef) {
    return (colourRef & 0xFF) << 16 | (colourRef & 0xFF00) | (colourRef >> 16 & 0xFF);
}

class Rendering : public EditorRendering {
  protected:
    // A square view buffer of `size` pixels at zoom 1.
    void OpenView(const std::vector<uint32_t>& cells, int width, int height, int size = 40) {
        const int map = AddMap("level", width, height, cells);
        ASSERT_TRUE(OpenEditor(map));
        SetClientSize(kInitialClientWidth - 256 + size, kInitialClientHeight - 256 + size);
        ASSERT_EQ(editor.view.bufferWidth, size);
        ASSERT_EQ(editor.view.bufferHeight, size);
        editor.messages.Clear();
    }
    uint32_t At(int x, int y) const { return editor.view.target.PixelAt(x, y); }
    // The colour of block n of the fixture's tileset (all its pixels are index n + 1).
    uint32_t BlockColour(int plane, uint32_t block) const {
        return editor.planes[size_t(plane)].palette[block + 1];
    }
    uint32_t Background() const { return editor.view.background; }
};

TEST_F(Rendering, CellsShowTheirBlocksThroughOffsetConditionsAndMask) {
    OpenView({0, 1, 2, 3, 9, 5}, 3, 2);
    MapPlane& plane = editor.planes[0];
    ComposeView(0);
    // Value 9 is no block of the 8 in the tileset: the background shows.
    const int expected[6] = {0, 1, 2, 3, -1, 5};
    for (int cell = 0; cell < 6; ++cell) {
        const int x = cell % 3 * 16 + 7, y = cell / 3 * 16 + 7;
        if (x >= 40) {
            continue;
        }
        const uint32_t want = expected[cell] < 0 ? Background() : BlockColour(0, expected[cell]);
        EXPECT_EQ(At(x, y), want) << cell;
    }
    // Offset 1, values 2 and 3 (displayed 3 and 4) replaced by 6 without increment, the rest
    // masked with 3.
    plane.valueOffset = 1;
    AddPlaneCondition(0, *ReadCondition({"3", "4", "6", true}));
    plane.displayMask = 3;
    ComposeView(10);
    const int shown[6] = {1, 2, 6, 6, 10 & 3, 6 & 3};
    for (int cell = 0; cell < 6; ++cell) {
        const int x = cell % 3 * 16 + 7, y = cell / 3 * 16 + 7;
        if (x < 40) {
            EXPECT_EQ(At(x, y), BlockColour(0, shown[cell])) << cell;
        }
    }
}

TEST_F(Rendering, TheGridStopsAtTheMapsLastPixelAndNeedsFourPixels) {
    OpenView({0, 0, 0, 0}, 2, 2);  // 32 x 32 pixels in the 40 x 40 buffer
    Settings.editor.Grid = 1;
    Settings.editor.AlphaGrid = 200;
    Settings.editor.GridColor = Rgb8{255, 255, 255};
    const uint32_t block = BlockColour(0, 0);
    const uint32_t line = Blend(0xFFFFFF, block, 200);
    ComposeView(0);
    struct Case {
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {15, 3, line},         {31, 3, line},         {3, 15, line},          {3, 31, line},
        {14, 3, block},        {3, 14, block},        {16, 16, block},        {15, 15, line},
        {33, 3, Background()}, {3, 33, Background()}, {32, 32, Background()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(c.x, c.y), c.pixel) << c.x << "," << c.y;
    }
    // A spacing of 3 draws no grid; 4 does.
    editor.planes[0].snapWidth = editor.planes[0].snapHeight = 3;
    editor.planes[0].cellWidth = editor.planes[0].cellHeight = 16;
    ComposeView(10);
    EXPECT_EQ(At(15, 3), block);
    EXPECT_EQ(At(2, 3), block);
    editor.planes[0].snapWidth = editor.planes[0].snapHeight = 4;
    ComposeView(20);
    EXPECT_EQ(At(3, 5), line);
    EXPECT_EQ(At(2, 5), block);
}

TEST_F(Rendering, TransparencyBlendsThePlanesInOrderAndHiddenPlanesAreLeftOut) {
    OpenView({0, 0, 0, 0}, 2, 2);
    const int other = AddMap("back", 2, 2, {2, 2, 2, 2});
    ASSERT_EQ(OpenMapPlane(other), OPEN_DONE);
    editor.messages.Clear();
    const uint32_t front = BlockColour(0, 0), back = BlockColour(1, 2);

    ComposeView(0);
    EXPECT_EQ(At(5, 5), front);  // opaque: only the active plane shows

    Settings.maps.Transparency = 1;
    ComposeView(10);
    const uint32_t under = Blend(back, Background(), Settings.maps.AlphaGfx);
    EXPECT_EQ(At(5, 5), Blend(front, under, Settings.maps.AlphaForeground));

    editor.visibleFlag[1] = 0;
    ComposeView(20);
    EXPECT_EQ(At(5, 5), Blend(front, Background(), Settings.maps.AlphaForeground));
    // Outside the maps the background stays.
    EXPECT_EQ(At(36, 36), Background());
}

TEST_F(Rendering, HexModeDrawsTheDigitsOnWhite) {
    OpenView({5, 0x1C, 0, 0}, 2, 2);
    Settings.modehexa.Enabled = 1;
    Settings.modehexa.ActiveMap = 0;
    ComposeView(0);
    const uint32_t white = 0xFFFFFFFF, ink = 0xFF000000;
    // 5 in the first cell: its glyph at (8, 7) (rows ### #.. ##. ..# ##.), and 0 before it at
    // (4, 7) (.#. #.# ...).
    EXPECT_EQ(At(8, 7), ink);
    EXPECT_EQ(At(10, 7), ink);
    EXPECT_EQ(At(9, 8), white);
    EXPECT_EQ(At(4, 7), white);
    EXPECT_EQ(At(5, 7), ink);
    // Nothing above the low byte.
    EXPECT_EQ(At(9, 1), white);
    // 0x1C in the second cell: C at (24, 7) (.## #.. ...), 1 at (20, 7) (..# .## ...).
    EXPECT_EQ(At(24, 7), white);
    EXPECT_EQ(At(25, 7), ink);
    EXPECT_EQ(At(22, 7), ink);

    // With the graphics under the digits, blended at Maps.AlphaHex.
    Settings.modehexa.ActiveMap = 1;
    ComposeView(10);
    EXPECT_EQ(At(9, 8), Blend(BlockColour(0, 5), white, Settings.maps.AlphaHex));
    EXPECT_EQ(At(8, 7), ink);
}

TEST_F(Rendering, TheCursorShowsTheBrushAndAnInformationBoxOnceTheMouseRests) {
    OpenView(std::vector<uint32_t>(13 * 13, 0), 13, 13, 200);  // 208 x 208 pixels
    editor.currentPattern = 3;
    const uint32_t map = BlockColour(0, 0);
    MouseMove(10 + 20, 10 + 20, {});  // buffer (20, 20): cell (1, 1)
    // At tick 0 the pulse is 0 and the cursor alpha 255.
    ComposeView(0);
    EXPECT_EQ(At(24, 24), Blend(BlockColour(0, 3), map, 255));
    EXPECT_EQ(At(8, 8), map);
    EXPECT_EQ(At(36, 56), map);  // no box yet

    // After 0.7 s on the same cell the box is at (mouse + 16, mouse + 16), 35 high.
    ComposeView(700);
    const int32_t width = std::max(MeasureText("Position: 1,1"), MeasureText("Value: 0 (0)")) + 10;
    EXPECT_EQ(At(36, 56), Blend(Pixel(0x0000FF), map, 128));              // frame, left
    EXPECT_EQ(At(36 + width - 1, 56), Blend(Pixel(0x0000FF), map, 128));  // frame, right
    EXPECT_EQ(At(36 + width - 2, 69), Blend(0, map, 128));                // inside
    EXPECT_EQ(At(36 + width, 56), map);

    // Another cell: the counter starts again.
    MouseMove(10 + 5, 10 + 5, {});
    ComposeView(710);
    EXPECT_EQ(At(36, 56), map);
    // Near the right and bottom edges the box goes to the left of and above the mouse.
    MouseMove(10 + 190, 10 + 190, {});
    ComposeView(720);
    ComposeView(1400);
    const int32_t edgeWidth =
        std::max(MeasureText("Position: 11,11"), MeasureText("Value: 0 (0)")) + 10;
    EXPECT_EQ(At(190 - edgeWidth, 155 + 20), Blend(Pixel(0x0000FF), map, 128));
    EXPECT_EQ(At(190 - edgeWidth - 1, 155 + 20), map);
}
TEST_F(Rendering, ABrushDragPreviewsTheClipboardTiledFromTheRectanglesCorner) {
    OpenView(std::vector<uint32_t>(13 * 13, 0), 13, 13, 200);
    EditorClipboard& clip = editor.clipboard;
    clip.slots[0].values.assign(size_t(CLIP_SIZE) * CLIP_SIZE, 0);
    clip.slots[0].At(0, 0) = 1;
    clip.slots[0].At(0, 1) = 2;
    clip.width = 2;
    clip.height = 1;
    // From cell (1, 0) to cell (3, 1): values 1 2 1 on both rows.
    MouseDown(MouseButton::Left, 10 + 20, 10 + 2, {});
    MouseMove(10 + 60, 10 + 20, {});
    ComposeView(0);
    const uint32_t map = BlockColour(0, 0);
    const uint32_t expected[3] = {1, 2, 1};
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(At((1 + c) * 16 + 8, row * 16 + 8),
                      Blend(BlockColour(0, expected[c]), map, 255))
                << c << "," << row;
        }
    }
    EXPECT_EQ(At(8, 8), map);
    EXPECT_EQ(At(4 * 16 + 8, 8), map);
    EXPECT_EQ(At(2 * 16 + 8, 2 * 16 + 8), map);
}

TEST_F(Rendering, ThePatternPanelShowsTheBlocksAndFollowsTheMouse) {
    OpenView({0}, 1, 1);
    ASSERT_EQ(editor.view.panelWidth, 128);  // 8 blocks in one row
    const uint32_t bg = Background();
    auto panel = [&](int x, int y) { return editor.view.panelTarget.PixelAt(x, y); };
    ComposeView(0);
    EXPECT_EQ(panel(5, 5), Blend(BlockColour(0, 0), bg, 255));  // the current pattern
    EXPECT_EQ(panel(16 + 5, 5), Blend(BlockColour(0, 1), bg, 75));
    EXPECT_EQ(panel(7 * 16 + 5, 5), Blend(BlockColour(0, 7), bg, 75));
    EXPECT_EQ(panel(5, 20), bg);

    // The mouse over block 2: 100 ms later the hover alpha is 75 + 10 x 5 = 125, and both the
    // pattern and the hovered block are highlighted at (125 - 75) / 2 with the pulse of 100 ms
    // (level 50).
    MouseMove(CurrentLayout().panelLeft + 2 * 16 + 3, 10 + 5, {});
    ComposeView(100);
    EXPECT_EQ(editor.view.hoverAlpha, 125);
    const uint32_t patternHighlight = 0x0000CDFF, hoverHighlight = 0x00FF3200;
    EXPECT_EQ(panel(5, 5), Blend(patternHighlight, Blend(BlockColour(0, 0), bg, 255), 25));
    EXPECT_EQ(panel(2 * 16 + 5, 5), Blend(hoverHighlight, Blend(BlockColour(0, 2), bg, 125), 25));
    EXPECT_EQ(panel(16 + 5, 5), Blend(BlockColour(0, 1), bg, 125));
    // It stops at 255, and falls back to 75 once the mouse has left.
    ComposeView(1000);
    EXPECT_EQ(editor.view.hoverAlpha, 255);
    MouseMove(20, 20, {});
    ComposeView(1100);
    EXPECT_EQ(editor.view.hoverAlpha, 205);
    ComposeView(3000);
    EXPECT_EQ(editor.view.hoverAlpha, 75);
    // In hex mode the panel is not drawn.
    Settings.modehexa.Enabled = 1;
    editor.view.panelTarget.Select();
    FillRect(0, 0, 128, 40, 0);
    ComposeView(3100);
    EXPECT_EQ(panel(5, 5), 0u);
}
// A plane built in memory: random blocks of random indexes (a quarter 0), random cells.
void MakeRandomPlane(int index, int colourMode, int mapType, bool gbaBits, std::mt19937& random) {
    MapEditor& editor = CurrentEditor();
    MapPlane& plane = editor.planes[size_t(index)];
    plane = MapPlane{};
    const int size = 8 << (random() % 3);  // 8, 16 or 32
    plane.format.tileWidth = plane.cellWidth = plane.snapWidth = plane.minCellWidth = size;
    plane.format.tileHeight = plane.cellHeight = plane.snapHeight = plane.minCellHeight = size;
    plane.widthCells = 5 + int(random() % 30);
    plane.heightCells = 5 + int(random() % 20);
    plane.blockCount = 1 + int(random() % 40);
    plane.format.mapType = mapType;
    plane.format.colourMode = colourMode;
    plane.gbaBits = gbaBits;
    plane.scrollRateX = random() % 2 ? 1.0 : 0.5;
    for (uint32_t& entry : plane.palette) {
        entry = 0xFF000000u | (random() & 0xFFFFFF);
    }
    const bool direct = colourMode == GBA_MODE_15BIT || colourMode == GBA_MODE_32BIT;
    plane.tiles.resize(size_t(plane.blockCount) * size_t(size * size));
    for (uint32_t& pixel : plane.tiles) {
        pixel = random() % 4 == 0 ? 0
                : direct          ? 0xFF000000u | (random() & 0xFFFFFF)
                                  : random() % 300;
    }
    plane.cells.resize(size_t(plane.widthCells) * size_t(plane.heightCells));
    for (uint32_t& cell : plane.cells) {
        // Block numbers inside and past the tileset, with bank and mirror bits.
        cell = (random() % uint32_t(plane.blockCount + 4)) | (random() % 2 ? random() & 0xFC00 : 0);
    }
    editor.planeElement[size_t(index)] = -1;
    editor.visibleFlag[size_t(index)] = 1;
    editor.planeLinks[size_t(index)].fill(LINK_END);
    editor.planeLinks[size_t(index)][0] = uint8_t(index);
}

// Drawing from tiles converted to colours gives the pixels of drawing every pixel through the
// palette, whatever the mode, bank and mirror bits, alpha, scroll and clipping.
TEST(EditorRenderingColours, ConvertedTilesDrawTheSamePixelsAsThePalette) {
    std::mt19937 random(5);
    MapEditor& editor = CurrentEditor();
    struct Mode {
        int colourMode, mapType;
        bool gbaBits;
    } modes[] = {{GBA_MODE_8BIT, MAP_TYPE_16, false},
                 {GBA_MODE_4BIT, MAP_TYPE_16, true},
                 {GBA_MODE_4BIT, MAP_TYPE_16, false},
                 {GBA_MODE_8BIT, MAP_TYPE_8, true},
                 {GBA_MODE_15BIT, MAP_TYPE_16, true}};
    for (int round = 0; round < 20; ++round) {
        editor.open = true;
        editor.planeCount = 3;
        for (int i = 0; i < 3; ++i) {
            const Mode& mode = modes[random() % 5];
            MakeRandomPlane(i, mode.colourMode, mode.mapType, mode.gbaBits, random);
        }
        editor.activePlane = int(random() % 3);
        Settings.maps.Transparency = int(random() % 2);
        Settings.maps.multipalettes = int(random() % 2);
        Settings.maps.AlphaGfx = int(random() % 256);
        AddPlaneCondition(0, *ReadCondition({"2", "3", "1", random() % 2 == 0}));
        SetClientSize(kInitialClientWidth - 256 + 50 + int(random() % 300),
                      kInitialClientHeight - 256 + 40 + int(random() % 200));
        editor.view.scrollX = int(random() % 300);
        editor.view.scrollY = int(random() % 200);
        ClampScroll();
        editor.messages.Clear();

        editor.view.expandTiles = false;
        ComposeView(0);
        const WorkBitmap& target = editor.view.target;
        std::vector<uint32_t> plain;
        for (int y = 0; y < target.height; ++y) {
            plain.insert(plain.end(), target.Row(y), target.Row(y) + target.width);
        }
        editor.view.expandTiles = true;
        ComposeView(0);
        std::vector<uint32_t> converted;
        for (int y = 0; y < target.height; ++y) {
            converted.insert(converted.end(), target.Row(y), target.Row(y) + target.width);
        }
        ASSERT_EQ(plain, converted) << "round " << round;
        editor.planeConditions[0].clear();
    }
}
}  // namespace
