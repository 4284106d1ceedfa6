// Pixels of the list planes and of the specimen, on small handmade tilesets.
#include <gtest/gtest.h>

#include <vector>

#include "drawing/work_bitmap.h"
#include "editor/editor.h"
#include "editor/list_drawing.h"
#include "editor/list_editing.h"
#include "editor/specimen.h"
#include "memory_planes.h"

namespace {
constexpr uint32_t kBackground = 0xFF101010;

// Blue, green and red of a colour blended over a pixel at alpha a, as the renderer blends.
uint32_t Blend(uint32_t colourRef, uint32_t pixel, uint32_t a) {
    uint32_t out = pixel & 0xFF000000;
    const uint32_t source[3] = {colourRef >> 16 & 0xFF, colourRef >> 8 & 0xFF, colourRef & 0xFF};
    for (int channel = 0; channel < 3; ++channel) {
        uint32_t d = pixel >> (8 * channel) & 0xFF;
        out |= ((source[channel] * a + d * (255 - a)) >> 8) << (8 * channel);
    }
    return out;
}
}  // namespace

TEST(ToolDrawing, ListObjectsShowTheirBlockLessTheScrollOffsetAndTheSelectionIsFramed) {
    int plane = AddMemoryListPlane(8, 8, 8);
    GiveNumberedTiles(plane, 4);
    AddObject(plane, 21, 19, 2);        // block 2: index 3
    AddObject(plane, 25, 19, 0);        // over the first one: index 1
    AddObject(plane, 40, 40, 4);        // outside the tileset: not drawn
    CurrentEditor().view.scrollX = 16;  // offset trunc(16 / 8) x 8 = 16
    CurrentEditor().view.scrollY = 12;  // offset 8
    WorkBitmap target;
    ASSERT_TRUE(target.Resize(48, 48, true));
    target.Select();
    FillRect(0, 0, 48, 48, kBackground);
    const MapPlane& p = CurrentEditor().planes[size_t(plane)];
    DrawListPlane(p.palette.data(), 16, 12, 0, plane);
    struct Case {
        int32_t x, y;
        uint32_t pixel;
    } cases[] = {
        {5, 11, 0xFF000003},   {8, 11, 0xFF000003},  {9, 11, 0xFF000001},  {16, 18, 0xFF000001},
        {17, 11, kBackground}, {4, 11, kBackground}, {5, 10, kBackground}, {24, 32, kBackground},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(target.PixelAt(c.x, c.y), c.pixel) << c.x << "," << c.y;
    }
    // The current object gets a blue frame at 128 around its cell.
    CurrentEditor().selection.currentObject = 0;
    FillRect(0, 0, 48, 48, kBackground);
    DrawListPlane(p.palette.data(), 16, 12, 0, plane);
    EXPECT_EQ(target.PixelAt(4, 10), Blend(0xFF0000, kBackground, 128));
    EXPECT_EQ(target.PixelAt(13, 15), Blend(0xFF0000, 0xFF000001, 128));
}

TEST(ToolDrawing, TheSpecimenShowsTheNextPlaneWhereTheFirstHoldsTheInvisibleValue) {
    int a = AddMemoryMapPlane(3, 1, 8, 0);
    int b = AddMemoryMapPlane(2, 2, 8, 0);
    GiveNumberedTiles(a, 8, 0);  // A's colours in the blue byte
    GiveNumberedTiles(b, 8, 8);  // B's in the green byte
    CellOf(a, 0, 0) = 0xFFFF;
    CellOf(a, 1, 0) = 3;
    CellOf(a, 2, 0) = 6;
    CellOf(b, 0, 0) = 5;
    CellOf(b, 1, 0) = 6;
    CellOf(b, 0, 1) = 0xFFFF;
    CellOf(b, 1, 1) = 1;
    AddSpecimenPlane(a);
    AddSpecimenPlane(b);  // the specimen is 2 x 2, as B
    ResizeSpecimen(32, 16);
    CurrentEditor().view.background = kBackground;
    DrawSpecimen();
    const WorkBitmap& target = CurrentEditor().specimen.target;
    struct Case {
        int32_t x, y;
        uint32_t pixel;
    } cases[] = {
        {3, 3, 0xFF000600},    // A invisible: B's block 5
        {11, 3, 0xFF000004},   // A's block 3
        {19, 3, 0xFF000007},   // A's block 6: A is read within its own 3 x 1 cells
        {3, 11, kBackground},  // A has no row 1, B's cell is invisible
        {11, 11, 0xFF000200},  // B's block 1
        {27, 3, kBackground},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(target.PixelAt(c.x, c.y), c.pixel) << c.x << "," << c.y;
    }
}

TEST(ToolDrawing, AListRectangleIsDrawnSnappedOutwardAtTheCursorAlpha) {
    int plane = AddMemoryListPlane(8, 8, 8);
    GiveNumberedTiles(plane, 4);
    MapEditor& editor = CurrentEditor();
    editor.view.bufferWidth = editor.view.bufferHeight = 48;
    editor.view.lastTick = 0;  // pulse level 0: cursor alpha 255
    WorkBitmap target;
    ASSERT_TRUE(target.Resize(48, 48, true));
    target.Select();
    FillRect(0, 0, 48, 48, kBackground);
    ListButtonDown(1, 3, 3, false, false);  // right button: a rectangle from (0, 0) once snapped
    DrawListCursor(13, 13);                 // to 14, rounded out to 16
    struct Case {
        int32_t x, y;
        uint32_t pixel;
    } cases[] = {
        {0, 0, Blend(0x800000, kBackground, 255)},
        {15, 8, Blend(0x800000, kBackground, 255)},
        {8, 15, Blend(0x800000, kBackground, 255)},
        {5, 5, Blend(0xFFC080, kBackground, 255)},
        {14, 14, Blend(0xFFC080, kBackground, 255)},
        {16, 5, kBackground},
        {5, 16, kBackground},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(target.PixelAt(c.x, c.y), c.pixel) << c.x << "," << c.y;
    }
    ListButtonUp(1, 13, 13, false, false);
    // Afterwards the brush (the current pattern, block 2: index 3) follows the snapped mouse.
    editor.currentPattern = 2;
    FillRect(0, 0, 48, 48, kBackground);
    DrawListCursor(21, 21);  // snapped to (24, 24)
    EXPECT_EQ(target.PixelAt(24, 24), Blend(0x030000, kBackground, 255) | 0xFF000000);
    EXPECT_EQ(target.PixelAt(23, 24), kBackground);
}

// While a grabbed object is dragged it is drawn where it would be dropped, and the place it
// leaves shows what is under it; a release puts it there.
TEST(ToolDrawing, AnObjectBeingDraggedIsDrawnAtTheMouseAndNotAtItsOldPlace) {
    int plane = AddMemoryListPlane(8, 8, 8);
    GiveNumberedTiles(plane, 4);
    AddObject(plane, 8, 8, 2);  // block 2: index 3
    MapEditor& editor = CurrentEditor();
    WorkBitmap target;
    ASSERT_TRUE(target.Resize(64, 64, true));
    const MapPlane& p = editor.planes[size_t(plane)];
    const auto draw = [&] {
        target.Select();
        FillRect(0, 0, 64, 64, kBackground);
        DrawListPlane(p.palette.data(), 0, 0, 0, plane);
    };
    ListButtonDown(0, 10, 10, false, false);  // grabbed 2 pixels into the object
    editor.view.mouseX = 34;
    editor.view.mouseY = 26;
    ListMouseMove(34, 26, false);
    ASSERT_TRUE(editor.drag.moved);
    draw();
    // Snapped to the 8-pixel grid: (32 + 4) and (24 + 4) rounded down to multiples of 8. The
    // grabbed object is the current one: its cell is highlighted and framed where it is shown.
    const uint32_t shown = target.PixelAt(32, 24);
    EXPECT_EQ(target.PixelAt(8, 8), kBackground);
    EXPECT_EQ(target.PixelAt(15, 15), kBackground);
    EXPECT_EQ(target.PixelAt(7, 7), kBackground);  // no frame left behind
    EXPECT_NE(shown, kBackground);
    EXPECT_EQ(target.PixelAt(39, 31), shown);
    EXPECT_EQ(target.PixelAt(31, 23), Blend(0xFF0000, kBackground, 128));
    EXPECT_EQ(ObjectXOf(plane, 0), 8);  // not moved before the release
    ListButtonUp(0, 34, 26, false, false);
    EXPECT_EQ(ObjectXOf(plane, 0), 32);
    EXPECT_EQ(ObjectYOf(plane, 0), 24);
    draw();
    EXPECT_EQ(target.PixelAt(8, 8), kBackground);
    EXPECT_EQ(target.PixelAt(32, 24), shown);
}
