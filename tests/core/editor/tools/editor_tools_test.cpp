// The editor's tools driven headless through the input model, as the window forwards the mouse
// and keys: the tool set and its keys, each editing tool on a small map (and its linked plane)
// with undo and redo, the brush flips, the selection and the highlight drawn as previews.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/settings.h"
#include "core/editor/memory_planes.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/editor_undo.h"
#include "editor/tool_input.h"
#include "formats/gba_platform.h"

namespace {
// The client point at the middle of cell (column, row) of 8-pixel cells at zoom 1.
int32_t ClientX(int32_t column) {
    return kViewLeft + column * 8 + 4;
}
int32_t ClientY(int32_t row) {
    return kViewTop + row * 8 + 4;
}

// A map of `rows` (a row of values each), open in a laid-out view.
int OpenMap(const std::vector<std::vector<uint32_t>>& rows) {
    const int plane = AddMemoryMapPlane(int32_t(rows[0].size()), int32_t(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            CellOf(plane, int32_t(x), int32_t(y)) = rows[y][x];
        }
    }
    CurrentEditor().planes[size_t(plane)].format.mapType = MAP_TYPE_16;
    StartHistoryFromCells(plane);
    SetClientSize(kInitialClientWidth, kInitialClientHeight);
    return plane;
}

void Choose(const char* name) {
    const int32_t tool = FindTool(name);
    ASSERT_GE(tool, 0) << name;
    ChooseTool(tool);
    ASSERT_EQ(CurrentTool(), tool) << name;
}

// A left drag from one cell to another (the same cell: a click).
void Drag(int32_t c1, int32_t r1, int32_t c2, int32_t r2, InputModifiers modifiers = {}) {
    MouseMove(ClientX(c1), ClientY(r1), modifiers);
    MouseDown(MouseButton::Left, ClientX(c1), ClientY(r1), modifiers);
    MouseMove(ClientX(c2), ClientY(r2), modifiers);
    MouseUp(MouseButton::Left, ClientX(c2), ClientY(r2), modifiers);
}

// A right drag: the cells become the brush.
void CopyBrush(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
    MouseDown(MouseButton::Right, ClientX(c1), ClientY(r1), {});
    MouseMove(ClientX(c2), ClientY(r2), {});
    MouseUp(MouseButton::Right, ClientX(c2), ClientY(r2), {});
}

const std::vector<std::vector<uint32_t>> kMap = {
    {1, 1, 2, 2, 3},
    {1, 2, 2, 3, 3},
    {1, 1, 1, 3, 0x2001},
};
}  // namespace

TEST(EditorTools, EachToolHasItsOwnNameAndKeyAndTheBrushStartsCurrent) {
    OpenMap(kMap);
    ASSERT_GE(ToolCount(), 12);
    EXPECT_EQ(CurrentTool(), FindTool(kBrushToolName));
    // Letters the editor already uses with Ctrl are left to it, except X and Y, the flips.
    const std::set<char> taken = {'Z', 'H', 'M', 'P', 'I', 'S', 'V', 'C'};
    std::set<std::string> names;
    std::set<char> keys;
    for (int32_t i = 0; i < ToolCount(); ++i) {
        const ToolInfo info = ToolInfoAt(i);
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        EXPECT_TRUE(keys.insert(info.key).second) << info.name;
        EXPECT_TRUE(info.key >= 'A' && info.key <= 'Z') << info.name;
        EXPECT_FALSE(taken.contains(info.key)) << info.name;
        EXPECT_NE(std::string(info.label), "") << info.name;
        // The tooltip names the key.
        EXPECT_NE(std::string(info.tooltip).find(std::string("(") + info.key), std::string::npos)
            << info.tooltip;
    }
    EXPECT_EQ(FindTool("no such tool"), -1);
}

TEST(EditorTools, KeysChooseToolsAndActionsLeaveTheCurrentToolAsItWas) {
    OpenMap(kMap);
    EXPECT_TRUE(ToolKeyPressed('f'));
    EXPECT_EQ(CurrentTool(), FindTool("fill"));
    EXPECT_TRUE(ToolKeyPressed('E'));
    EXPECT_EQ(CurrentTool(), FindTool("eraser"));
    EXPECT_TRUE(ToolKeyPressed('x'));  // the flip is an action
    EXPECT_TRUE(ToolIsAction(FindTool("flip-x")));
    EXPECT_EQ(CurrentTool(), FindTool("eraser"));
    EXPECT_FALSE(ToolKeyPressed('q'));
    EXPECT_EQ(CurrentTool(), FindTool("eraser"));
}

TEST(EditorTools, WithoutAPlaneTheKeysChooseNothing) {
    EXPECT_FALSE(ToolKeyPressed('F'));
}

// Each editing tool on the map, then undone and redone as one step.
TEST(EditorTools, EachEditIsOneUndoStep) {
    struct Case {
        const char* tool;
        int32_t c1, r1, c2, r2;
        uint32_t pattern;
        std::vector<std::string> after;
    } cases[] = {
        // The region of 1s around (0, 0), 4-connected.
        {"fill", 0, 0, 0, 0, 7, {"7 7 2 2 3", "7 2 2 3 3", "7 7 7 3 8193"}},
        {"rectangle", 1, 0, 2, 1, 9, {"1 9 9 2 3", "1 9 9 3 3", "1 1 1 3 8193"}},
        {"eraser", 3, 1, 4, 2, 9, {"1 1 2 2 3", "1 2 2 0 0", "1 1 1 0 0"}},
        // Bank 5 from the pattern 0x5003: only bits 12 to 15 change.
        {"bank", 0, 0, 1, 0, 0x5003, {"20481 20481 2 2 3", "1 2 2 3 3", "1 1 1 3 8193"}},
        // Every 3 of the map becomes the pattern.
        {"replace", 4, 0, 4, 0, 6, {"1 1 2 2 6", "1 2 2 6 6", "1 1 1 6 8193"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        MapEditor& editor = CurrentEditor();
        ResetEditor();
        const int plane = OpenMap(kMap);
        const std::vector<std::string> before = Rows(plane);
        Choose(c.tool);
        editor.currentPattern = c.pattern;
        Drag(c.c1, c.r1, c.c2, c.r2);
        EXPECT_EQ(Rows(plane), c.after);
        EXPECT_TRUE(editor.window.undoEnabled);
        EXPECT_TRUE(editor.undoHistory[size_t(plane)].Modified());
        KeyPressed(EditorKey::Undo);
        EXPECT_EQ(Rows(plane), before);
        KeyPressed(EditorKey::Redo);
        EXPECT_EQ(Rows(plane), c.after);
    }
}

TEST(EditorTools, FillEraseAndReplaceActOnTheLinkedPlanesUnlessCtrlIsHeld) {
    struct Case {
        const char* tool;
        bool ctrl;
        std::string linkedFirstRow;
    } cases[] = {
        {"fill", false, "7 7 5 5 5"},    {"fill", true, "5 5 5 5 5"},
        {"eraser", false, "0 0 5 5 5"},  {"eraser", true, "5 5 5 5 5"},
        {"replace", false, "7 7 7 7 7"}, {"replace", true, "5 5 5 5 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + (c.ctrl ? " with Ctrl" : ""));
        ResetEditor();
        const int plane = OpenMap(kMap);
        const int linked = AddMemoryMapPlane(5, 3, 8, 5);
        LinkMemoryPlanes({plane, linked});
        Choose(c.tool);
        CurrentEditor().currentPattern = 7;
        Drag(0, 0, 1, 0, {c.ctrl, false});
        EXPECT_EQ(RowText(linked, 0), c.linkedFirstRow);
        // One undo gives both planes back.
        KeyPressed(EditorKey::Undo);
        EXPECT_EQ(RowText(linked, 0), "5 5 5 5 5");
        EXPECT_EQ(Rows(plane)[0], "1 1 2 2 3");
    }
}

TEST(EditorTools, FlipKeysMirrorTheBrushAndItsMirrorBits) {
    const int plane = OpenMap(kMap);
    CopyBrush(1, 0, 2, 0);  // the brush "1 2"
    ASSERT_TRUE(CurrentEditor().clipboard.Held());
    EXPECT_TRUE(ToolKeyPressed('X'));
    const ClipboardSlot& slot = CurrentEditor().clipboard.slots[0];
    // Mirrored left to right, each value with its horizontal mirror bit (bit 10) set.
    EXPECT_EQ(slot.At(0, 0), 2u | 0x400u);
    EXPECT_EQ(slot.At(0, 1), 1u | 0x400u);
    EXPECT_TRUE(ToolKeyPressed('Y'));
    EXPECT_EQ(slot.At(0, 0), 2u | 0x400u | 0x800u);
    // Flipping again gives the brush back; the map never changed.
    ToolKeyPressed('X');
    ToolKeyPressed('Y');
    EXPECT_EQ(slot.At(0, 0), 1u);
    EXPECT_EQ(Rows(plane)[0], "1 1 2 2 3");
    EXPECT_FALSE(CurrentEditor().window.undoEnabled);
}

TEST(EditorTools, SwitchingToolsDuringADragDropsIt) {
    const int plane = OpenMap(kMap);
    Choose("rectangle");
    CurrentEditor().currentPattern = 9;
    MouseDown(MouseButton::Left, ClientX(0), ClientY(0), {});
    EXPECT_TRUE(CurrentEditor().window.captureMouse);
    ToolKeyPressed('E');
    EXPECT_FALSE(CurrentEditor().window.captureMouse);
    MouseUp(MouseButton::Left, ClientX(1), ClientY(1), {});
    EXPECT_EQ(Rows(plane)[0], "1 1 2 2 3");
    EXPECT_FALSE(CurrentEditor().window.undoEnabled);
    // A copy with the right button goes on: the key only chose the left button's tool.
    MouseDown(MouseButton::Right, ClientX(1), ClientY(0), {});
    ToolKeyPressed('F');
    MouseUp(MouseButton::Right, ClientX(2), ClientY(0), {});
    EXPECT_TRUE(CurrentEditor().clipboard.Held());
    EXPECT_EQ(CurrentEditor().clipboard.width, 2);
}

namespace {
// The buffer pixel at the middle of a cell after one frame.
uint32_t FramePixel(int32_t column, int32_t row, uint64_t tick) {
    EditorFrame(tick, true);
    return CurrentEditor().view.target.PixelAt(column * 8 + 4, row * 8 + 4) & 0xFFFFFF;
}
}  // namespace

TEST(EditorTools, SelectSameSelectsEveryCellOfTheValueAndDrawsThem) {
    const int plane = OpenMap(kMap);
    GiveNumberedTiles(plane, 16);
    Settings.editor.popupinfos = 0;
    Choose("select-same");
    const uint32_t plain = FramePixel(3, 1, 100);
    Drag(4, 0, 4, 0);  // a 3
    const CellSelection& selection = CurrentEditor().cellSelection;
    EXPECT_EQ(selection.plane, plane);
    EXPECT_EQ(selection.value, 3u);
    EXPECT_EQ(selection.cells.count, 4);
    EXPECT_TRUE(selection.cells.Has(3, 2));
    EXPECT_FALSE(selection.cells.Has(2, 0));
    // Drawn over the selected cells only, the mouse elsewhere.
    MouseMove(ClientX(0), ClientY(0), {});
    EXPECT_NE(FramePixel(3, 1, 200), plain);
    const uint32_t other = FramePixel(2, 1, 300);
    ToolKeyPressed('B');
    EXPECT_EQ(FramePixel(2, 1, 400), other);
    // Nothing on the map changed.
    EXPECT_EQ(Rows(plane)[0], "1 1 2 2 3");
}

TEST(EditorTools, DeleteEmptiesTheSelectedCellsAsOneUndoStep) {
    const int plane = OpenMap(kMap);
    KeyPressed(EditorKey::Delete);  // no selection: nothing happens, no undo step
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(plane)].position, 0);
    Choose("select-same");
    Drag(2, 0, 2, 0);  // a 2
    // With another tool current the selection is out of sight: Delete leaves it alone.
    Choose("brush");
    KeyPressed(EditorKey::Delete);
    EXPECT_EQ(Rows(plane)[0], "1 1 2 2 3");
    Choose("select-same");
    KeyPressed(EditorKey::Delete);
    EXPECT_EQ(Rows(plane), (std::vector<std::string>{"1 1 0 0 3", "1 0 0 3 3", "1 1 1 3 8193"}));
    EXPECT_TRUE(CurrentEditor().cellSelection.Empty());
    KeyPressed(EditorKey::Undo);
    EXPECT_EQ(Rows(plane)[1], "1 2 2 3 3");
    KeyPressed(EditorKey::Redo);
    EXPECT_EQ(Rows(plane)[1], "1 0 0 3 3");
}

TEST(EditorTools, HighlightShadesTheCellsHoldingTheValueUnderThePointer) {
    const int plane = OpenMap(kMap);
    GiveNumberedTiles(plane, 16);
    Settings.editor.popupinfos = 0;
    ToolKeyPressed('B');
    MouseMove(ClientX(2), ClientY(0), {});  // a 2
    const uint32_t plainTwo = FramePixel(1, 1, 100), plainThree = FramePixel(4, 0, 100);
    ToolKeyPressed('U');
    EXPECT_EQ(CurrentTool(), FindTool("highlight"));
    EXPECT_NE(FramePixel(1, 1, 200), plainTwo);    // another 2
    EXPECT_EQ(FramePixel(4, 0, 200), plainThree);  // a 3
    // Pointing at a 3 moves the highlight.
    MouseMove(ClientX(4), ClientY(0), {});
    EXPECT_EQ(FramePixel(1, 1, 300), plainTwo);
    EXPECT_NE(FramePixel(3, 1, 300), plainThree);  // (3, 1) holds a 3 as (4, 0) does
    // A click edits nothing.
    Drag(2, 0, 2, 0);
    EXPECT_FALSE(CurrentEditor().window.undoEnabled);
}

TEST(EditorTools, BankPainterRefusesMapsWithoutBanksAndSaysSo) {
    const int plane = OpenMap(kMap);
    CurrentEditor().planes[size_t(plane)].format.mapType = MAP_TYPE_8;
    Choose("bank");
    CurrentEditor().currentPattern = 0x1000;
    Drag(0, 0, 1, 1);
    EXPECT_EQ(Rows(plane)[0], "1 1 2 2 3");
    ASSERT_FALSE(CurrentEditor().messages.Lines().empty());
    EXPECT_NE(CurrentEditor().messages.Lines().back().text.find("no palette banks"),
              std::string::npos);
}

// Random use of every tool by keys, buttons and moves over two linked maps (the pointer often
// outside the view, the view scrolled, Ctrl and Shift at random): whatever was done, undoing
// until nothing is left gives both maps back as they were opened, in step.
TEST(EditorTools, RandomToolUseUndoesBackToTheOpenedMaps) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ResetEditor();
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % uint32_t(n)); };
        std::vector<std::vector<uint32_t>> rows(40, std::vector<uint32_t>(50));
        for (auto& row : rows) {
            for (uint32_t& cell : row) {
                cell = uint32_t(pick(4));
            }
        }
        const int plane = OpenMap(rows);
        const int linked = AddMemoryMapPlane(50, 40, 8, 1);
        LinkMemoryPlanes({plane, linked});
        const std::vector<uint32_t> first = CurrentEditor().planes[size_t(plane)].cells;
        const std::vector<uint32_t> second = CurrentEditor().planes[size_t(linked)].cells;
        const char letters[] = "BRFEKWAUXYOG";
        uint64_t tick = 0;
        for (int step = 0; step < 2000; ++step) {
            const int32_t x = pick(500) - 50, y = pick(400) - 50;
            const InputModifiers modifiers{pick(4) == 0, pick(4) == 0};
            const MouseButton button = MouseButton(pick(3));
            switch (pick(7)) {
                case 0:
                    ToolKeyPressed(letters[pick(int(sizeof letters) - 1)]);
                    break;
                case 1:
                    MouseDown(button, x, y, modifiers);
                    break;
                case 2:
                    MouseUp(button, x, y, modifiers);
                    break;
                case 3:
                    CurrentEditor().currentPattern = uint32_t(pick(0x10000));
                    break;
                case 4:
                    KeyPressed(pick(2) ? EditorKey::Right : EditorKey::Down);
                    break;
                case 5:
                    EditorFrame(tick += 10, true);
                    break;
                default:
                    MouseMove(x, y, modifiers);
                    break;
            }
        }
        MouseUp(MouseButton::Left, 0, 0, {});
        MouseUp(MouseButton::Right, 0, 0, {});
        MouseUp(MouseButton::Middle, 0, 0, {});
        ASSERT_NE(CurrentEditor().planes[size_t(plane)].cells, first);  // the tools did edit
        for (int guard = 0; guard < 5000 && CurrentEditor().window.undoEnabled; ++guard) {
            KeyPressed(EditorKey::Undo);
        }
        EXPECT_EQ(CurrentEditor().planes[size_t(plane)].cells, first);
        EXPECT_EQ(CurrentEditor().planes[size_t(linked)].cells, second);
    }
}
