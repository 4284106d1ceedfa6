// The editing dialogs of the map editor driven through the real window on the offscreen
// platform: "Operations on selection" and "Blocks copy" from the popup menu, and an object
// list plane edited with the mouse and keys, given parameters through "Object parameters",
// saved with Ctrl+S and reopened from its file.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/plane_properties.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "formats/models.h"
#include "formats/object_list.h"
#include "gui/dialog_test_support.h"
#include "gui/editor/editor_window.h"
#include "gui/editor_window_fixture.h"
#include "project/elements.h"
#include "support/make_element.h"
#include "support/object_lists.h"
#include "support/recording_host.h"

namespace {
// 32 different tiles, numbered along the rows: an 8 x 4 map whose cells are 0 to 31.
uint32_t ThirtyTwoTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 8 * (y / 8) + 1, x % 8, y % 8, 8);
}

class EditorToolsGui : public EditorWindowGui {
  protected:
    // Runs `act` on the dialog named `name` when it opens, then closes it if `act` left it
    // open, so that a failed check never leaves the test waiting on a modal dialog. The flag
    // returned tells whether it opened.
    static std::shared_ptr<bool> OnDialog(const QString& name, std::function<void(QDialog*)> act) {
        auto opened = std::make_shared<bool>(false);
        WhenShown(name, [act, opened](QWidget* widget) {
            *opened = true;
            auto* dialog = qobject_cast<QDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            act(dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        return opened;
    }
    static void Type(QDialog* dialog, const char* edit, const QString& text) {
        if (auto* field = Child<QLineEdit>(dialog, edit)) {
            field->setText(text);
        }
    }
    static void PressOk(QDialog* dialog) {
        if (auto* ok = Child<QPushButton>(dialog, "ok")) {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    }
    static void Shoot(QWidget* widget, const char* name) {
        EXPECT_TRUE(widget->grab().save(ShotFolder() + "/" + name));
    }
    EditorWindow* OpenMapOf32Tiles() {
        WritePng(dir / "many.png", 64, 32, ThirtyTwoTiles);
        EXPECT_TRUE(RunConversionCommand("-tset src=many.png"));
        EditorWindow* editor = OpenFromEditButton(FindElement(TYPE_MAP, "many"));
        if (editor) {
            EXPECT_EQ(CurrentEditor().Active().cells, Numbered(32));
        }
        return editor;
    }
    static std::vector<uint32_t> Numbered(uint32_t count) {
        std::vector<uint32_t> cells(count);
        for (uint32_t i = 0; i < count; ++i) {
            cells[i] = i;
        }
        return cells;
    }
    static void Drag(QWidget* editor, Qt::MouseButton button, QPoint from, QPoint to,
                     Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(editor, button, modifiers, from);
        QTest::mouseMove(editor, to);
        QTest::mouseRelease(editor, button, modifiers, to);
    }
};

TEST_F(EditorToolsGui, AnOperationRewritesTheSelectionWhichPaintingThenWrites) {
    EditorWindow* editor = OpenMapOf32Tiles();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    // Row 1 holds 8 to 15.
    Drag(editor, Qt::RightButton, ViewPointOfCell(0, 1), ViewPointOfCell(7, 1));
    ASSERT_EQ(engine.clipboard.width, 8);
    ASSERT_EQ(engine.clipboard.height, 1);

    auto opened = OnDialog("operationsDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Operations on selection");
        auto* only = Child<QCheckBox>(dialog, "onlyActive");
        ASSERT_NE(only, nullptr);
        EXPECT_EQ(only->text(), "Only on the active plane");
        Type(dialog, "operation", "+1");
        Type(dialog, "condition", ">=10 and <=13");
        Shoot(dialog, "operations-dialog.png");
        PressOk(dialog);
        EXPECT_FALSE(dialog->isVisible());
    });
    ChooseFromPopup(editor, {"Operations on selection"}, [](QMenu* menu) {
        QAction* entry = EntryOf(menu, {"Operations on selection"});
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());  // a clipboard is held now
    });
    EXPECT_TRUE(*opened);
    // The map is untouched until the brush is painted: over row 3, from its first cell.
    EXPECT_EQ(engine.Active().cells, Numbered(32));
    Drag(editor, Qt::LeftButton, ViewPointOfCell(0, 3), ViewPointOfCell(7, 3));
    std::vector<uint32_t> painted = Numbered(32);
    const uint32_t row[] = {8, 9, 11, 12, 13, 14, 14, 15};
    std::copy(std::begin(row), std::end(row), painted.begin() + 24);
    EXPECT_EQ(engine.Active().cells, painted);
}

TEST_F(EditorToolsGui, AFaultInTheTextsIsSaidAndKeepsTheOperationsDialogOpen) {
    EditorWindow* editor = OpenMapOf32Tiles();
    ASSERT_NE(editor, nullptr);
    Drag(editor, Qt::RightButton, ViewPointOfCell(0, 0), ViewPointOfCell(3, 0));
    TestHost().boxes.clear();
    struct Fault {
        const char *operation, *condition, *title;
    } faults[] = {
        {"+1", ">=1 xor <=2", "Error during condition execution"},
        {"+1", "?3", "Error during condition execution"},
        {"$1", "", "Error during operation execution"},
    };
    auto opened = OnDialog("operationsDialog", [&faults](QDialog* dialog) {
        for (const Fault& fault : faults) {
            TestHost().boxes.clear();
            Type(dialog, "operation", fault.operation);
            Type(dialog, "condition", fault.condition);
            PressOk(dialog);
            ASSERT_EQ(TestHost().boxes.size(), 1u) << fault.operation << " " << fault.condition;
            EXPECT_EQ(TestHost().boxes[0].title, fault.title);
            EXPECT_TRUE(dialog->isVisible()) << fault.condition;
        }
        // Corrected, the same dialog applies it and closes.
        Type(dialog, "operation", "*2");
        Type(dialog, "condition", "!=0");
        PressOk(dialog);
        EXPECT_FALSE(dialog->isVisible());
    });
    ChooseFromPopup(editor, {"Operations on selection"});
    EXPECT_TRUE(*opened);
    // Painted over row 3, the brush shows the values doubled.
    Drag(editor, Qt::LeftButton, ViewPointOfCell(0, 3), ViewPointOfCell(3, 3));
    const std::vector<uint32_t>& cells = CurrentEditor().Active().cells;
    EXPECT_EQ(std::vector<uint32_t>(cells.begin() + 24, cells.begin() + 28),
              (std::vector<uint32_t>{0, 2, 4, 6}));
}

TEST_F(EditorToolsGui, BlocksAreCopiedMovedAndPastedBackByNumbers) {
    EditorWindow* editor = OpenMapOf32Tiles();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    const std::vector<uint32_t> before = engine.Active().cells;

    // Too little to act on, then a copy of the 2 x 2 block at (1, 0).
    auto opened = OnDialog("blocksCopyDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Blocks copy");
        EXPECT_NE(dialog->findChild<QLabel*>(), nullptr);
        TestHost().boxes.clear();
        PressOk(dialog);
        EXPECT_EQ(TestHost().BoxLines(),
                  std::vector<std::string>{"Error: The supplied informations are insufficient."});
        EXPECT_TRUE(dialog->isVisible());
        Type(dialog, "sourceX", "1");
        Type(dialog, "sourceY", "0");
        Type(dialog, "width", "2");
        Type(dialog, "height", "2");
        Shoot(dialog, "blocks-copy-dialog.png");
        PressOk(dialog);
        EXPECT_FALSE(dialog->isVisible());
    });
    ChooseFromPopup(editor, {"Moving..."});
    EXPECT_TRUE(*opened);
    EXPECT_EQ(engine.clipboard.width, 2);
    EXPECT_EQ(engine.clipboard.height, 2);
    EXPECT_TRUE(editor->PasteButton()->isEnabled());
    EXPECT_EQ(engine.Active().cells, before);

    // The same block moved to (5, 2): its cells become 0.
    opened = OnDialog("blocksCopyDialog", [](QDialog* dialog) {
        for (const auto& [edit, text] : {std::pair{"sourceX", "1"},
                                         {"sourceY", "0"},
                                         {"width", "2"},
                                         {"height", "2"},
                                         {"destinationX", "5"},
                                         {"destinationY", "2"}}) {
            Type(dialog, edit, text);
        }
        PressOk(dialog);
    });
    ChooseFromPopup(editor, {"Moving..."});
    EXPECT_TRUE(*opened);
    const auto at = [](int x, int y) { return size_t(y * 8 + x); };
    std::vector<uint32_t> moved = before;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            moved[at(1 + x, y)] = 0;
            moved[at(5 + x, 2 + y)] = before[at(1 + x, y)];
        }
    }
    EXPECT_EQ(engine.Active().cells, moved);

    // "Paste" puts the copy back where it came from; both steps are undone.
    QTest::mouseClick(editor->PasteButton(), Qt::LeftButton);
    std::vector<uint32_t> pasted = moved;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            pasted[at(1 + x, y)] = before[at(1 + x, y)];
        }
    }
    EXPECT_EQ(engine.Active().cells, pasted);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(engine.Active().cells, moved);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(engine.Active().cells, before);
}

// An object list plane over the map: a list of the model "enemies" (speed, an Integer, and
// name, Raw of 8 bytes) linked to the map's tileset.
class ObjectListGui : public EditorToolsGui {
  protected:
    void SetUp() override {
        EditorToolsGui::SetUp();
        AddCurrentModel("enemies",
                        {{PARAM_INTEGER, 4, "speed", "3"}, {PARAM_RAW, 8, "name", "bob"}});
        const int tileset = FindElement(TYPE_TILESET, "hero");
        ASSERT_GE(tileset, 0);
        ObjectList empty;
        empty.Reset(CurrentModel().recordSize, 0);
        Element list = MakeElement(TYPE_LIST, "enemies", "enemies.lst.c");
        ASSERT_TRUE(SaveObjectList(FormatOf(GBA_MODE_8BIT), list, &Project[tileset], empty));
        listElement = AddElement(list);
        ASSERT_GE(listElement, 0);
        Models.current = 0;  // the list's own model is taken from its file
    }
    // Opens the map, adds the list with Ctrl+M and makes it active with Ctrl+2. A new list
    // plane takes its extent from the last size read; it is given 16 x 8 cells, as its plane
    // properties would.
    EditorWindow* OpenWithList() {
        EditorWindow* editor = OpenFromEditButton();
        if (!editor) {
            return nullptr;
        }
        WhenShown("selectBackground", [](QWidget* widget) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            dialog->setTextValue("enemies");
            dialog->accept();
        });
        QTest::keyClick(editor, Qt::Key_M, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_2, Qt::ControlModifier);
        EXPECT_TRUE(CurrentEditor().Active().IsList());
        EXPECT_TRUE(ResizePlane(1, 16, 8));
        editor->Frame();
        return editor;
    }
    // A point of the window over buffer pixel (x, y) of the view (no scroll).
    static QPoint At(int x, int y) {
        const EditorLayout layout = CurrentLayout();
        const double zoom = Settings.editor.Zoom;
        return {layout.viewLeft + int(x * zoom), layout.viewTop + int(y * zoom)};
    }
    // Each object as "x,y:type speed name".
    static std::vector<std::string> Objects(const ObjectList& list) {
        std::vector<std::string> objects;
        for (int i = 0; i < list.count; ++i) {
            const uint8_t* record = list.Record(i);
            objects.push_back(
                std::to_string(RecordInt(record, 0)) + "," + std::to_string(RecordInt(record, 4)) +
                ":" + std::to_string(RecordInt(record, 8)) + " " +
                std::to_string(RecordInt(record, 12)) + " " + RecordText(record, 16, 8));
        }
        return objects;
    }
    static std::vector<std::string> Objects() { return Objects(CurrentEditor().Active().list); }

    int listElement = -1;
};

TEST_F(ObjectListGui, ObjectsArePlacedMovedGivenParametersCopiedDeletedAndSaved) {
    EditorWindow* editor = OpenWithList();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();

    // Placed with the left button on the 8-pixel snap: (20, 12) lands on (24, 16).
    QTest::mouseClick(editor, Qt::LeftButton, {}, PanelPointOfBlock(2));
    ASSERT_EQ(engine.currentPattern, 2u);
    QTest::mouseClick(editor, Qt::LeftButton, {}, At(20, 12));
    QTest::mouseClick(editor, Qt::LeftButton, {}, PanelPointOfBlock(3));
    QTest::mouseClick(editor, Qt::LeftButton, {}, At(9, 25));
    EXPECT_EQ(Objects(), (std::vector<std::string>{"24,16:2 3 bob", "8,24:3 3 bob"}));

    // Dragged 13 pixels right: snapped to 40; with Shift, 3 and 5 more stay exact.
    Drag(editor, Qt::LeftButton, At(26, 18), At(26 + 13, 18 + 2));
    EXPECT_EQ(Objects()[0], "40,16:2 3 bob");
    Drag(editor, Qt::LeftButton, At(42, 18), At(42 + 3, 18 + 5), Qt::ShiftModifier);
    EXPECT_EQ(Objects()[0], "43,21:2 3 bob");

    // A click takes one object, Ctrl+click adds the other; Enter edits both.
    QTest::mouseClick(editor, Qt::LeftButton, {}, At(44, 22));
    QTest::mouseClick(editor, Qt::LeftButton, Qt::ControlModifier, At(10, 26));
    EXPECT_EQ(engine.selection.selectedObjects, (std::vector<int32_t>{0, 1}));
    CtrlWheelUp(editor);
    CtrlWheelUp(editor);  // at 200 % the objects and their frames are easy to see
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->Frame();
    Shoot(editor, "editor-object-list.png");
    auto opened = OnDialog("objectParametersDialog", [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Object parameters");
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            labels << label->text();
        }
        EXPECT_EQ(labels, (QStringList{" speed", " name"}));
        auto* rows = Child<QWidget>(dialog, "rows");
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->size(), QSize(230, 20 * 2 + 18));
        auto* speed = Child<QLineEdit>(dialog, "param0");
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->text(), "3");
        Type(dialog, "param0", "0x11");
        Type(dialog, "param1", "zedekiah");  // cut to 7 characters and the zero byte
        Shoot(dialog, "object-parameters-dialog.png");
        PressOk(dialog);
    });
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(*opened);
    EXPECT_EQ(Objects(), (std::vector<std::string>{"43,21:2 17 zedekia", "8,24:3 17 zedekia"}));

    // Ctrl+C and Ctrl+V: the group's top-left object lands at the view's corner.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Objects(), (std::vector<std::string>{"43,21:2 17 zedekia", "8,24:3 17 zedekia",
                                                   "35,0:2 17 zedekia", "0,3:3 17 zedekia"}));

    // A double click on one object shows its values; Cancel changes nothing.
    QTest::mouseClick(editor, Qt::LeftButton, {}, At(2, 5));
    opened = OnDialog("objectParametersDialog", [](QDialog* dialog) {
        Type(dialog, "param0", "99");
        if (auto* cancel = Child<QPushButton>(dialog, "cancel")) {
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
        EXPECT_FALSE(dialog->isVisible());
    });
    QTest::mouseDClick(editor, Qt::LeftButton, {}, At(2, 5));
    EXPECT_TRUE(*opened);
    ASSERT_EQ(engine.selection.currentObject, 3);
    EXPECT_EQ(Objects().back(), "0,3:3 17 zedekia");

    // Delete takes the current object out.
    QTest::keyClick(editor, Qt::Key_Delete);
    const std::vector<std::string> edited = {"43,21:2 17 zedekia", "8,24:3 17 zedekia",
                                             "35,0:2 17 zedekia"};
    EXPECT_EQ(Objects(), edited);

    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    editor->Frame();
    EXPECT_FALSE(engine.undoHistory[1].Modified());
    // The file on disk holds the same objects (written sorted by position).
    const std::optional<ObjectList> reread = ReadListFile(Project[listElement]);
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->modelName, "enemies");
    std::vector<std::string> onDisk = Objects(*reread);
    std::vector<std::string> expected = edited;
    std::sort(onDisk.begin(), onDisk.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(onDisk, expected);

    // Closed and opened again, the plane holds them.
    editor->close();
    QTest::qWait(0);
    ASSERT_FALSE(engine.open);
    Models.current = 0;
    editor = OpenWithList();
    ASSERT_NE(editor, nullptr);
    std::vector<std::string> reopened = Objects();
    std::sort(reopened.begin(), reopened.end());
    EXPECT_EQ(reopened, expected);
}

TEST_F(ObjectListGui, EnterWithAModelWithoutParametersSaysSoAndOpensNoDialog) {
    Models.models[size_t(FindModel("enemies"))].params.clear();
    EditorWindow* editor = OpenWithList();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    QTest::mouseClick(editor, Qt::LeftButton, {}, PanelPointOfBlock(1));
    QTest::mouseClick(editor, Qt::LeftButton, {}, At(4, 4));  // placed at (8, 8)
    ASSERT_EQ(engine.Active().list.count, 1);
    QTest::mouseClick(editor, Qt::LeftButton, {}, At(10, 10));
    ASSERT_EQ(engine.selection.currentObject, 0);
    TestHost().boxes.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: You must first define the properties for the "
                                       "object before you can edit them!"});
}
}  // namespace

TEST_F(ObjectListGui, AHundredParametersScrollInsideTheScreen) {
    std::vector<ModelParam> params;
    for (int k = 0; k < 100; ++k) {
        std::string name = "p";
        name += std::to_string(k);
        params.push_back({PARAM_INTEGER, 4, name, std::to_string(k)});
    }
    AddCurrentModel("many", params);
    const int tileset = FindElement(TYPE_TILESET, "hero");
    ObjectList empty;
    empty.Reset(CurrentModel().recordSize, 0);
    Project[listElement].file = "many.lst.c";
    ASSERT_TRUE(
        SaveObjectList(FormatOf(GBA_MODE_8BIT), Project[listElement], &Project[tileset], empty));
    EditorWindow* editor = OpenWithList();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor, Qt::LeftButton, {}, PanelPointOfBlock(1));
    QTest::mouseClick(editor, Qt::LeftButton, {}, At(4, 4));
    QTest::mouseClick(editor, Qt::LeftButton, {}, At(10, 10));
    ASSERT_EQ(CurrentEditor().selection.currentObject, 0);
    auto opened = OnDialog("objectParametersDialog", [editor](QDialog* dialog) {
        EXPECT_EQ(dialog->findChildren<QLineEdit*>().size(), 100);
        EXPECT_LE(dialog->height(), editor->screen()->availableGeometry().height());
        auto* last = Child<QLineEdit>(dialog, "param99");
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->text(), "99");
        last->setText("-5");
        Shoot(dialog, "object-parameters-scrolled.png");
        PressOk(dialog);
    });
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(*opened);
    const ObjectList& list = CurrentEditor().Active().list;
    EXPECT_EQ(RecordInt(list.Record(0), 12 + 4 * 99), -5);
}
