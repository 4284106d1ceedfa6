/*
 * Mirrors the brush, which is the clipboard if there is one and otherwise the current pattern. A
 * clipboard flip reorders the cells of each slot and toggles their mirror bit where the map type
 * of that slot's plane has one; a pattern flip can only toggle the bit. The tests fill planes,
 * copy them into the clipboard, flip, and compare the slots as hexadecimal rows.
 */
#include "editor/brush_flip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "formats/element_format.h"
#include "formats/gba_platform.h"
#include "memory_planes.h"

namespace {
constexpr int32_t P(int32_t cell) {
    return cell * 8;
}

int MapOf(const std::vector<std::vector<uint32_t>>& rows, int mapType) {
    int plane = AddMemoryMapPlane(int32_t(rows[0].size()), int32_t(rows.size()), 8, 0);
    CurrentEditor().planes[size_t(plane)].format.mapType = mapType;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            CellOf(plane, int32_t(x), int32_t(y)) = rows[y][x];
        }
    }
    return plane;
}

// Copies every cell of the plane (and of the planes linked to it) into the clipboard.
void CopyWholePlane(int plane) {
    const MapPlane& map = CurrentEditor().planes[size_t(plane)];
    // The far corner is inclusive, hence the - 1 on both sides.
    CopySelection(0, 0, map.PixelWidth() - 1, map.PixelHeight() - 1, false);
}

// The rows of a clipboard slot in hexadecimal.
std::vector<std::string> SlotRows(int slot) {
    const EditorClipboard& clipboard = CurrentEditor().clipboard;
    std::vector<std::string> rows;
    for (int32_t r = 0; r < clipboard.height; ++r) {
        std::string row;
        for (int32_t c = 0; c < clipboard.width; ++c) {
            char text[16];
            std::snprintf(text, sizeof text, "%s%x", c > 0 ? " " : "",
                          clipboard.slots[size_t(slot)].At(r, c));
            row += text;
        }
        rows.push_back(row);
    }
    return rows;
}

// 3 x 2 cells make a row flip and a column flip look different. 0x2402 and 0x0c04 already carry
// mirror bits, so a flip has to clear bits as well as set them.
const std::vector<std::vector<uint32_t>> kBrush{{0x1001, 0x2402, 0x0003}, {0x0c04, 0xffff, 6}};
}  // namespace

TEST(BrushFlip, TheCellsReorderAndTheMirrorBitTogglesWhereTheMapTypeHasIt) {
    struct Case {
        int mapType;
        FlipAxis axis;
        std::vector<std::string> flipped;
    };
    // 0xffff is the invisible value: it moves but keeps its value, so it stays invisible.
    for (const Case& c : {
             // On the 16-bit type a horizontal flip reverses each row and toggles 0x400, so 0x2402
             // becomes 0x2002; a vertical flip swaps the rows and toggles 0x800, so 0x1001 becomes
             // 0x1801. The other two types only reorder.
             Case{MAP_TYPE_16, FlipAxis::Horizontal, {"403 2002 1401", "406 ffff 804"}},
             Case{MAP_TYPE_16, FlipAxis::Vertical, {"404 ffff 806", "1801 2c02 803"}},
             Case{MAP_TYPE_8, FlipAxis::Horizontal, {"3 2402 1001", "6 ffff c04"}},
             Case{MAP_TYPE_32, FlipAxis::Vertical, {"c04 ffff 6", "1001 2402 3"}},
         }) {
        int plane = MapOf(kBrush, c.mapType);
        CopyWholePlane(plane);
        EXPECT_TRUE(FlipBrush(c.axis));
        EXPECT_EQ(SlotRows(0), c.flipped) << c.mapType << " " << int(c.axis);
        // A second flip on the same axis must restore the brush exactly.
        EXPECT_TRUE(FlipBrush(c.axis));
        EXPECT_EQ(SlotRows(0), (std::vector<std::string>{"1001 2402 3", "c04 ffff 6"}));
        ResetEditor();
    }
}

TEST(BrushFlip, EachLinkedSlotFollowsTheMapTypeOfItsPlaneAndPaintsMirrored) {
    int tiles = MapOf({{0x1001, 0x0002}}, MAP_TYPE_16);
    int collision = MapOf({{1, 2}}, MAP_TYPE_8);
    LinkMemoryPlanes({tiles, collision});
    CopyWholePlane(tiles);
    EXPECT_TRUE(FlipBrush(FlipAxis::Horizontal));
    EXPECT_EQ(SlotRows(0), (std::vector<std::string>{"402 1401"}));
    EXPECT_EQ(SlotRows(1), (std::vector<std::string>{"2 1"}));
    // Each slot is painted into its own plane; RowText is decimal, so 0x402 reads 1026 and 0x1401
    // reads 5121.
    PaintBrush(P(0), P(0), P(1), P(0), false);
    EXPECT_EQ(RowText(tiles, 0), "1026 5121");
    EXPECT_EQ(RowText(collision, 0), "2 1");
}

TEST(BrushFlip, ZeroStaysZeroWhenItIsTransparent) {
    Settings.editor.zeromask = 1;
    int plane = MapOf({{0, 5}}, MAP_TYPE_16);
    CopyWholePlane(plane);
    // With a single row the order stays and 5 gains 0x800. A toggled 0 would become 0x800 and stop
    // being empty.
    FlipBrush(FlipAxis::Vertical);
    EXPECT_EQ(SlotRows(0), (std::vector<std::string>{"0 805"}));
}

TEST(BrushFlip, WithoutAClipboardThePatternsMirrorBitToggles) {
    int text = MapOf({{0}}, MAP_TYPE_16);
    int rotation = MapOf({{0}}, MAP_TYPE_8);
    CurrentEditor().activePlane = text;
    CurrentEditor().currentPattern = 0x1005;
    // The active plane's map type decides which bits the pattern has. The two flips add up:
    // 0x1005, then 0x1405, then 0x1c05.
    EXPECT_TRUE(FlipBrush(FlipAxis::Horizontal));
    EXPECT_EQ(CurrentEditor().currentPattern, 0x1405u);
    EXPECT_TRUE(FlipBrush(FlipAxis::Vertical));
    EXPECT_EQ(CurrentEditor().currentPattern, 0x1c05u);
    // A rotation map has no mirror bits: the pattern stays.
    CurrentEditor().activePlane = rotation;
    CurrentEditor().currentPattern = 0x05;
    // False reports that nothing changed; a clipboard brush returns true even on this map type,
    // because its cells still move.
    EXPECT_FALSE(FlipBrush(FlipAxis::Horizontal));
    EXPECT_EQ(CurrentEditor().currentPattern, 0x05u);
}

TEST(BrushFlip, TextMapsWithTheMirrorBitsSwitchedOffOnlyReorder) {
    GBA.mirrorMask = 0;
    ApplyMasks();
    int plane = MapOf({{0x401, 2}}, MAP_TYPE_16);
    CopyWholePlane(plane);
    FlipBrush(FlipAxis::Horizontal);
    // 0x401 moves with its value intact, since 0x400 is no mirror bit while the mask is 0.
    EXPECT_EQ(SlotRows(0), (std::vector<std::string>{"2 401"}));
    // With the clipboard gone the flip falls to the pattern, which has no bit to toggle here.
    CurrentEditor().clipboard.Drop();
    CurrentEditor().currentPattern = 7;
    EXPECT_FALSE(FlipBrush(FlipAxis::Vertical));
    EXPECT_EQ(CurrentEditor().currentPattern, 7u);
}
