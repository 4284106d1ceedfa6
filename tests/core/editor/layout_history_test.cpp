// The undo history across changes of a plane's size and blocks and across linking: a resize or a
// re-cut is one more step that undo takes back (old size, blocks and cells) and redo makes
// again, in step with the planes linked to it; a change the history cannot hold is asked about
// first; linking keeps every history.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/editor/editor_fixture.h"
#include "editor/editor_input.h"
#include "editor/editor_undo.h"
#include "editor/hex_mode.h"
#include "editor/plane_properties.h"

namespace {
class LayoutUndo : public EditorTest {
  protected:
    // "ground" (6 x 4) and "decor" (3 x 5) of 16 x 16 blocks, linked, ground active.
    void OpenLinked() {
        const int ground = AddMap("ground", 6, 4, Numbered(6, 4, 8));
        const int decor = AddMap("decor", 3, 5, Numbered(3, 5, 8));
        ASSERT_TRUE(OpenEditor(ground));
        ASSERT_EQ(OpenMapPlane(decor), OPEN_DONE);
        LinkPlanes({0, 1});
        SetClientSize(kInitialClientWidth, kInitialClientHeight);
    }
    // Sets one cell of each linked plane, as a brush stroke does.
    void Paint(uint32_t value) {
        editor.planes[0].cells[0] = value;
        editor.planes[1].cells[1] = value;
        PushUndoLinked();
    }
    PropertiesPageValues Sized(int plane, int width, int height) {
        PropertiesPageValues values = PropertiesPageOf(plane);
        values.width = std::to_string(width);
        values.height = std::to_string(height);
        return values;
    }
};

struct Shape {
    int32_t width, height, block;
    std::vector<uint32_t> cells;
    bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const MapPlane& plane) {
    return {plane.widthCells, plane.heightCells, plane.format.tileWidth, plane.cells};
}
}  // namespace

TEST_F(LayoutUndo, UndoOfAResizeBringsBackTheOldSizeAndCellsAndRedoTheNewOnes) {
    OpenLinked();
    Paint(7);
    const Shape painted = ShapeOf(editor.planes[0]);
    const Shape decorPainted = ShapeOf(editor.planes[1]);
    struct Case {
        int width, height;
    } cases[] = {{10, 3}, {2, 2}, {6, 9}, {1, 1}};
    for (const Case& c : cases) {
        PlanePropertiesValues values = PlanePropertiesOf(0);
        values.properties = Sized(0, c.width, c.height);
        ASSERT_TRUE(ApplyPlaneProperties(0, values));
        EXPECT_TRUE(TestHost().boxes.empty());
        const Shape resized = ShapeOf(editor.planes[0]);
        ASSERT_EQ(resized.width, c.width);
        ASSERT_EQ(resized.height, c.height);
        EXPECT_TRUE(editor.window.undoEnabled);
        UndoLinked();
        // One step takes the resize back, and nothing of the linked plane.
        EXPECT_EQ(ShapeOf(editor.planes[0]), painted) << c.width << "x" << c.height;
        EXPECT_EQ(ShapeOf(editor.planes[1]), decorPainted) << c.width << "x" << c.height;
        EXPECT_TRUE(editor.window.redoEnabled);
        RedoLinked();
        EXPECT_EQ(ShapeOf(editor.planes[0]), resized) << c.width << "x" << c.height;
        EXPECT_EQ(ShapeOf(editor.planes[1]), decorPainted);
        UndoLinked();
    }
    // Back to the opening: the paint goes too, and the title loses its mark.
    UndoLinked();
    EXPECT_EQ(ShapeOf(editor.planes[0]).cells, Numbered(6, 4, 8));
    EXPECT_EQ(ShapeOf(editor.planes[1]).cells, Numbered(3, 5, 8));
    EXPECT_FALSE(editor.window.undoEnabled);
    EXPECT_EQ(editor.window.title, "ground - Map editor");
    // The view keeps within the plane of the restored size.
    EXPECT_EQ(editor.view.scrollX, 0);
}

TEST_F(LayoutUndo, UndoOfAReCutBringsBackTheBlocksAndRedoTheNewOnes) {
    OpenLinked();
    Paint(3);
    const MapPlane& ground = editor.planes[0];
    const Shape before = ShapeOf(ground);
    const int32_t blocksBefore = ground.blockCount;
    for (bool hex : {false, true}) {
        SetHexMode(hex);
        ASSERT_TRUE(BlocksFormat(0, 8, 8));
        const Shape recut = ShapeOf(ground);
        ASSERT_EQ(recut.width, 12);
        ASSERT_EQ(recut.block, 8);
        UndoLinked();
        EXPECT_EQ(ShapeOf(ground), before) << hex;
        EXPECT_EQ(ground.blockCount, blocksBefore) << hex;
        EXPECT_EQ(ground.cellWidth, 16) << hex;
        EXPECT_EQ(ground.snapWidth, 16) << hex;
        RedoLinked();
        EXPECT_EQ(ShapeOf(ground), recut) << hex;
        EXPECT_EQ(ground.blockCount, blocksBefore * 4) << hex;
        // In hex mode the active plane keeps its 16 x 16 cells.
        EXPECT_EQ(ground.cellWidth, hex ? 16 : 8) << hex;
        UndoLinked();
    }
    EXPECT_TRUE(TestHost().boxes.empty());
}

// A change whose snapshot would be more than the history may hold asks first; No changes
// nothing, Yes makes the change and starts the histories again.
TEST_F(LayoutUndo, AChangeTheHistoryCannotHoldIsAskedAboutFirst) {
    OpenLinked();
    Paint(5);
    editor.undoLimit = 6 * 4 * 4;  // the plane as it is, no larger
    const std::string question =
        "Question: The undo history cannot hold the plane ground at its new size, so this "
        "change could not be undone.\nChange it and clear the undo history of its planes?";
    const Shape before = ShapeOf(editor.planes[0]);

    PlanePropertiesValues values = PlanePropertiesOf(0);
    values.properties = Sized(0, 8, 8);
    values.properties.mask = "0xff";
    values.general.speedX = "50";
    TestHost().answers.push_back(MsgAnswer::No);
    EXPECT_FALSE(ApplyPlaneProperties(0, values));
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{question});
    EXPECT_EQ(TestHost().boxes[0].defaultButton, 1);  // No
    EXPECT_EQ(ShapeOf(editor.planes[0]), before);
    EXPECT_EQ(editor.planes[0].displayMask, 0xFFFFFFFFu);
    EXPECT_EQ(editor.planes[0].scrollRateX, 1.0);
    EXPECT_EQ(editor.undoHistory[0].position, 1);
    TestHost().boxes.clear();

    TestHost().answers.push_back(MsgAnswer::No);
    EXPECT_FALSE(BlocksFormat(0, 8, 8));  // 12 x 8 cells
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{question});
    EXPECT_EQ(ShapeOf(editor.planes[0]), before);
    TestHost().boxes.clear();

    TestHost().answers.push_back(MsgAnswer::Yes);
    EXPECT_TRUE(ApplyPlaneProperties(0, values));
    EXPECT_EQ(editor.planes[0].widthCells, 8);
    EXPECT_EQ(editor.planes[0].displayMask, 0xFFu);
    for (int plane : {0, 1}) {
        EXPECT_EQ(editor.undoHistory[size_t(plane)].position, 0) << plane;
        EXPECT_TRUE(editor.undoHistory[size_t(plane)].Modified()) << plane;
    }
    // A shrink fits: nothing is asked.
    TestHost().boxes.clear();
    values = PlanePropertiesOf(0);
    values.properties = Sized(0, 2, 2);
    EXPECT_TRUE(ApplyPlaneProperties(0, values));
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(editor.undoHistory[0].position, 1);
}

TEST_F(LayoutUndo, LinkingKeepsEveryHistory) {
    const int ground = AddMap("ground", 2, 2, {0, 1, 2, 3});
    const int decor = AddMap("decor", 2, 2, {4, 5, 6, 7});
    ASSERT_TRUE(OpenEditor(ground));
    ASSERT_EQ(OpenMapPlane(decor), OPEN_DONE);
    editor.planes[0].cells[0] = 9;
    PushUndo(0);
    editor.planes[0].cells[1] = 9;
    PushUndo(0);
    editor.planes[1].cells[0] = 8;
    PushUndo(1);
    ApplyLinksText("1, 2");
    EXPECT_EQ(editor.undoHistory[0].position, 2);
    EXPECT_EQ(editor.undoHistory[1].position, 1);
    EXPECT_TRUE(editor.window.undoEnabled);
    // Each plane steps back through its own edits.
    UndoLinked();
    EXPECT_EQ(editor.planes[0].cells, (std::vector<uint32_t>{9, 1, 2, 3}));
    EXPECT_EQ(editor.planes[1].cells, (std::vector<uint32_t>{4, 5, 6, 7}));
    UndoLinked();
    EXPECT_EQ(editor.planes[0].cells, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(editor.window.title, "ground - Map editor");
    RedoLinked();
    RedoLinked();
    EXPECT_EQ(editor.planes[0].cells, (std::vector<uint32_t>{9, 9, 2, 3}));
    EXPECT_EQ(editor.planes[1].cells, (std::vector<uint32_t>{8, 5, 6, 7}));
}

// Resizes, re-cuts, edits, undos and redos in any order against a plain list of states per
// plane: each step of the history gives back exactly the plane it had then.
TEST_F(LayoutUndo, RandomLayoutChangesUndosAndRedosFollowAPlainListOfStates) {
    OpenLinked();
    struct Model {
        std::vector<Shape> states;
        size_t position = 0;
    };
    std::array<Model, 2> models;
    for (int p = 0; p < 2; ++p) {
        models[size_t(p)].states = {ShapeOf(editor.planes[size_t(p)])};
    }
    const auto pushAll = [&] {
        for (int p = 0; p < 2; ++p) {
            Model& model = models[size_t(p)];
            model.states.resize(model.position + 1);
            model.states.push_back(ShapeOf(editor.planes[size_t(p)]));
            ++model.position;
        }
    };
    std::mt19937 random(11);
    for (int step = 0; step < 400; ++step) {
        const int plane = int(random() % 2);
        MapPlane& record = editor.planes[size_t(plane)];
        switch (random() % 5) {
            case 0: {
                const int width = 1 + int(random() % 12), height = 1 + int(random() % 10);
                const bool resized = width != record.widthCells || height != record.heightCells;
                ASSERT_TRUE(ApplyPropertiesPage(plane, Sized(plane, width, height)));
                if (resized) {
                    pushAll();
                }
                break;
            }
            case 1:
                if (BlocksFormat(plane, 8 << (random() % 3), 8 << (random() % 3))) {
                    pushAll();
                }
                break;
            case 2:
                record.cells[random() % record.cells.size()] = uint32_t(random() % 8);
                PushUndoLinked();
                pushAll();
                break;
            case 3:
                UndoLinked();
                for (Model& model : models) {
                    model.position -= model.position > 0 ? 1 : 0;
                }
                break;
            default:
                RedoLinked();
                for (Model& model : models) {
                    model.position += model.position + 1 < model.states.size() ? 1 : 0;
                }
                break;
        }
        EditorFrame(uint64_t(step) * 16, true);
        for (int p = 0; p < 2; ++p) {
            const Model& model = models[size_t(p)];
            ASSERT_EQ(ShapeOf(editor.planes[size_t(p)]), model.states[model.position])
                << "step " << step << " plane " << p;
        }
    }
    EXPECT_TRUE(TestHost().boxes.empty());
}
