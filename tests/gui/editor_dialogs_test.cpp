// The editor's plane properties, options, Links and Blocks format dialogs driven through their
// real widgets on the offscreen platform, opened from the editor's popup menu and keys; the
// engine's planes and settings are checked after OK and Cancel. Each page is also written as a
// screenshot under screenshots/.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "gui/desktop_fixture.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/colour_swatch.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/bits_window.h"
#include "gui/editor/editor_window.h"
#include "gui/main_window.h"
#include "project/elements.h"
#include "project/project_path.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// Eight different 8 x 8 tiles in a row, repeated on every row of tiles.
uint32_t EightTiles(int x, int y) {
    // The number runs from 1 to 8 and starts again at x = 64, while y counts only inside a tile.
    // At x = 19 the tile is 19 / 8 + 1 = 3 and its column 3. Narrower pictures thus hold the first
    // tiles of the wider ones.
    return NumberedTilePixel(x / 8 % 8 + 1, x % 8, y % 8, 8);
}

// Clicks the standard button of the dialog's button box. click() runs the connected slots before
// it returns, so callers can check the dialog or the engine on the next line. A failed ASSERT
// leaves only this helper and the caller goes on.
void Press(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(which)->click();
}

// Shows the page whose widget is named `page`.
void ShowPage(QWidget* dialog, const char* page) {
    // Both lookups are checked before the switch, because setCurrentWidget needs a widget that is
    // already a page of these tabs.
    auto* tabs = Child<QTabWidget>(dialog, "pages");
    QWidget* widget = Child<QWidget>(dialog, page);
    ASSERT_TRUE(tabs && widget);
    tabs->setCurrentWidget(widget);
}

// Every page of a tabbed dialog as <name>-<page>.png, and the first page shown again.
void ShootPages(QWidget* dialog, const QString& name) {
    auto* tabs = Child<QTabWidget>(dialog, "pages");
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // The tab's caption in small letters ends the file name, so two tabs with the same caption
        // would write to the same picture.
        const QString page = tabs->tabText(i).toLower();
        EXPECT_TRUE(dialog->grab().save(ShotFolder() + "/" + name + "-" + page + ".png"));
    }
    // Callers go on with the fields of the first page after the pictures are taken.
    tabs->setCurrentIndex(0);
}

void SetText(QWidget* dialog, const char* name, const QString& text) {
    // Replaces the whole text at once, without key events. A field that isn't found is skipped, so
    // that the test goes on to its later checks instead of crashing here.
    if (auto* edit = Child<QLineEdit>(dialog, name)) {
        edit->setText(text);
    }
}

void Click(QWidget* dialog, const char* name) {
    if (auto* button = Child<QPushButton>(dialog, name)) {
        // A real mouse click goes through event delivery, so a disabled button ignores it and the
        // checks that follow would show it.
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

QStringList Lines(QListWidget* list) {
    QStringList lines;
    // A null list gives no lines, so the caller's comparison fails without a crash.
    for (int i = 0; list && i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

// Acts on the modal dialog named `name` once it shows; a dialog the act left open (after a
// failed check) is cancelled so the test goes on.
void WhenDialog(const char* name, std::function<void(QWidget*)> act) {
    WhenShown(name, [act](QWidget* widget) {
        act(widget);
        // An act that ends without OK or Cancel also comes here, so a test may leave a dialog open
        // on purpose and have it rejected.
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
            dialog->reject();
        }
    });
}

// Starts each test with three maps in the project and the main window running. With tiles of 8
// pixels "hero" is 8 x 4 cells and "sky" 4 x 2; "big" is cut into 16 pixel blocks, so its 64 x 32
// pixels make 4 x 2 cells.
class EditorDialogsGui : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WritePng(dir / "hero.png", 64, 32, EightTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
        WritePng(dir / "sky.png", 32, 16, EightTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=sky.png"));
        WritePng(dir / "big.png", 64, 32, EightTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=big.png tdim=16x16"));
        StartMainWindow();
    }
    // Opens the editor on `name` (and the map "sky" as plane 2 with `twoPlanes`), focused.
    EditorWindow* OpenEditorOn(const char* name, bool twoPlanes) {
        EditorWindow* editor = EditMap(FindElement(TYPE_MAP, name));
        // "sky" is opened second and so gets index 1 in the engine's arrays, while the dialogs
        // show it as number 2. The tests count on this order.
        if (editor && twoPlanes) {
            EXPECT_EQ(OpenMapPlane(FindElement(TYPE_MAP, "sky")), OPEN_DONE);
        }
        return Focused(editor);
    }
};

// A speed above 100% makes the dialog ask whether to scale all planes down. 200% on hero is a rate
// of 2.0, so Yes divides the horizontal rates by 2: hero goes to 1.0 and sky from 0.8 to 0.4. The
// vertical rates stay at 1.0, as nothing there is above 100%.
TEST_F(EditorDialogsGui, ParallaxOf200And100IsNormalisedOverEveryPlaneAfterYes) {
    EditorWindow* editor = OpenEditorOn("hero", true);
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    // A rate other than 1.0 on the plane that isn't being edited shows whether the scaling reaches
    // it.
    engine.planes[1].scrollRateX = 0.8;
    bool stayedOpen = false;
    WhenDialog("planePropertiesDialog", [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Properties of plane hero");
        ShootPages(dialog, "plane-properties");
        EXPECT_EQ(Child<QLineEdit>(dialog, "speedX")->text(), "100%");
        SetText(dialog, "speedX", "200");
        SetText(dialog, "speedY", "100");
        // The answer is set before OK is pressed, because the question comes up inside that click.
        // No must leave the dialog open and the other plane's rate untouched.
        TestHost().answers = {MsgAnswer::No};
        Press(dialog, QDialogButtonBox::Ok);
        stayedOpen = dialog->isVisible();
        EXPECT_EQ(engine.planes[1].scrollRateX, 0.8);
        TestHost().answers = {MsgAnswer::Yes};
        Press(dialog, QDialogButtonBox::Ok);
    });
    ChooseFromPopup(editor, {"Backgrounds...", "Properties...", "hero"});
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(TestHost().boxes.size(), 2u);  // asked once per OK
    EXPECT_EQ(TestHost().boxes[1].title, "Error");
    EXPECT_EQ(engine.planes[0].scrollRateX, 1.0);
    // The exact comparison holds because halving a double only lowers its exponent, so 0.8 / 2 is
    // the same value as the literal 0.4.
    EXPECT_EQ(engine.planes[1].scrollRateX, 0.4);
    EXPECT_EQ(engine.planes[0].scrollRateY, 1.0);
    EXPECT_EQ(engine.planes[1].scrollRateY, 1.0);
}

// The page's values are taken one by one: a refused offset doesn't hold back the new size and
// mask, and a refused size doesn't hold back a valid offset.
TEST_F(EditorDialogsGui, ThePropertiesPageResizesAndRefusesAnOffsetPastTheBlocks) {
    EditorWindow* editor = OpenEditorOn("hero", false);
    ASSERT_NE(editor, nullptr);
    // A reference, so the checks below see the plane as the dialog leaves it, while `before` is a
    // copy of the cells from before the resize.
    MapPlane& plane = CurrentEditor().planes[0];
    const std::vector<uint32_t> before = plane.cells;  // 8 x 4
    const auto edit = [&](const QString& width, const QString& height, const QString& offset) {
        // Captures by value, so the act has its own copies of the three texts.
        WhenDialog("planePropertiesDialog", [=](QWidget* dialog) {
            ShowPage(dialog, "propertiesPage");
            SetText(dialog, "width", width);
            SetText(dialog, "height", height);
            SetText(dialog, "offset", offset);
            SetText(dialog, "mask", "0xff");
            Press(dialog, QDialogButtonBox::Ok);
        });
        ChooseFromPopup(editor, {"Backgrounds...", "Properties...", "hero"});
    };
    // Blocks are numbered from 0, so an offset equal to the block count is the first one out of
    // range.
    edit("10", "2", QString::number(plane.blockCount));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Error");
    EXPECT_EQ(TestHost().boxes[0].text,
              "The selected pattern number is greater or equal to the total patterns number...");
    EXPECT_EQ(plane.valueOffset, 0);
    EXPECT_EQ(plane.displayMask, 0xFFu);
    ASSERT_EQ(plane.widthCells, 10);
    ASSERT_EQ(plane.heightCells, 2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 10; ++c) {
            // The row length changes from 8 to 10, so a cell moves in the array: row 1, column 1
            // goes from index 9 to index 11. The two new columns are filled with 0 and the old
            // rows 2 and 3 are cut off.
            EXPECT_EQ(plane.cells[size_t(r) * 10 + c], c < 8 ? before[size_t(r) * 8 + c] : 0u)
                << r << "," << c;
        }
    }
    // A size that cannot be had is refused with its message and changes nothing.
    TestHost().boxes.clear();
    // A million by a million is 10^12 cells, which is refused. The offset 1 given with it is in
    // range and is still stored.
    edit("1000000", "1000000", "1");
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Argh!");
    EXPECT_EQ(plane.widthCells, 10);
    EXPECT_EQ(plane.valueOffset, 1);
    editor->Frame();
    EXPECT_EQ(editor->windowTitle(), "hero* - Map editor");  // a new offset modifies the plane
}

TEST_F(EditorDialogsGui, ConditionsAreEditedOnAWorkingCopyThatCancelDrops) {
    EditorWindow* editor = OpenEditorOn("hero", false);
    ASSERT_NE(editor, nullptr);
    // Runs the same steps for either ending. Each run expects to start from an empty list, so the
    // second run would also show anything the cancelled one had left behind.
    const auto edit = [&](QDialogButtonBox::StandardButton end) {
        WhenDialog("planePropertiesDialog", [end](QWidget* dialog) {
            ShowPage(dialog, "conditionsPage");
            auto* list = Child<QListWidget>(dialog, "conditions");
            ASSERT_NE(list, nullptr);
            // Modify needs a selected line, and none is selected yet.
            EXPECT_FALSE(Child<QPushButton>(dialog, "modify")->isEnabled());
            SetText(dialog, "low", "3");
            // An empty upper bound takes the lower one, which makes the range 3-3.
            SetText(dialog, "high", "");
            SetText(dialog, "replacement", "0x20");
            Click(dialog, "add");
            // Bounds given the wrong way round are put in order, so 9 and 4 become 4-9. The
            // replacement field still holds 0x20 from the first condition.
            SetText(dialog, "low", "9");
            SetText(dialog, "high", "4");
            Child<QCheckBox>(dialog, "doNotIncrement")->setChecked(true);
            Click(dialog, "add");
            Click(dialog, "add");  // the same condition is not listed twice
            // The lines show hexadecimal without a prefix, so 0x20 reads 20. The blank after it on
            // the first line is part of the text; the second line has the mark for the ticked box
            // there.
            EXPECT_EQ(Lines(list), (QStringList{"3-3 -> 20 ", "4-9 -> 20 (exact)"}));
            // Selecting a line shows it; Modify replaces it, Delete removes the selected one.
            list->setCurrentRow(0);
            EXPECT_EQ(Child<QLineEdit>(dialog, "low")->text(), "0x3");
            EXPECT_EQ(Child<QLineEdit>(dialog, "high")->text(), "0x3");
            EXPECT_FALSE(Child<QCheckBox>(dialog, "doNotIncrement")->isChecked());
            SetText(dialog, "high", "5");
            SetText(dialog, "replacement", "4");
            Child<QCheckBox>(dialog, "doNotIncrement")->setChecked(true);
            Click(dialog, "modify");
            // Row 1 is still 4-9, because Modify changed the line in its place. Once it is
            // deleted, only the modified condition is left.
            list->setCurrentRow(1);
            Click(dialog, "delete");
            EXPECT_EQ(Lines(list), (QStringList{"3-5 -> 4 (exact)"}));
            // A condition without its replacement is not added.
            SetText(dialog, "replacement", "");
            Click(dialog, "add");
            EXPECT_EQ(list->count(), 1);
            if (end == QDialogButtonBox::Ok) {
                EXPECT_TRUE(dialog->grab().save(ShotFolder() + "/plane-properties-conditions.png"));
            }
            Press(dialog, end);
        });
        ChooseFromPopup(editor, {"Backgrounds...", "Properties...", "hero"});
    };
    // Cancel runs first, while the engine's list is empty, so a condition found there could only
    // have come from the dropped copy.
    edit(QDialogButtonBox::Cancel);
    EXPECT_TRUE(CurrentEditor().planeConditions[0].empty());
    edit(QDialogButtonBox::Ok);
    const std::vector<PlaneCondition>& stored = CurrentEditor().planeConditions[0];
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].low, 3);
    EXPECT_EQ(stored[0].high, 5);
    EXPECT_EQ(stored[0].Replacement(), 4);
    EXPECT_EQ(stored[0].doNotIncrement, 1);
}

// One bit is switched on and another off, so the number of boxes stays at six and only the
// captions tell whether the bits window has been rebuilt.
TEST_F(EditorDialogsGui, TheBitsPageUpdateReachesTheBitsWindowAfterOk) {
    EditorWindow* editor = OpenEditorOn("hero", false);
    ASSERT_NE(editor, nullptr);
    ChooseFromPopup(editor, {"Tools...", "Bits display"});
    BitsWindow* bits = editor->Bits();
    ASSERT_NE(bits, nullptr);
    editor->Frame();
    ASSERT_EQ(bits->Boxes().size(), 6u);
    WhenDialog("planePropertiesDialog", [](QWidget* dialog) {
        ShowPage(dialog, "bitsPage");
        auto* list = Child<QListWidget>(dialog, "bits");
        ASSERT_NE(list, nullptr);
        // A row for each bit of a 32-bit cell value, with the row index equal to the bit number.
        ASSERT_EQ(list->count(), 32);
        EXPECT_EQ(list->item(10)->text(), "10: Horizontal mirror (enabled)");
        EXPECT_FALSE(Child<QPushButton>(dialog, "update")->isEnabled());
        list->setCurrentRow(3);
        EXPECT_EQ(Child<QLineEdit>(dialog, "fieldName")->text(), "");
        SetText(dialog, "fieldName", "Solid");
        Child<QCheckBox>(dialog, "active")->setChecked(true);
        Click(dialog, "update");
        EXPECT_EQ(list->item(3)->text(), "03: Solid (enabled)");
        // Update was pressed for bit 3 before this row is chosen, since it acts on the selected
        // row.
        list->setCurrentRow(10);
        Child<QCheckBox>(dialog, "active")->setChecked(false);
        Click(dialog, "update");
        EXPECT_TRUE(dialog->grab().save(ShotFolder() + "/plane-properties-bits-updated.png"));
        Press(dialog, QDialogButtonBox::Ok);
    });
    ChooseFromPopup(editor, {"Backgrounds...", "Properties...", "hero"});
    editor->Frame();
    QStringList captions;
    for (QCheckBox* box : bits->Boxes()) {
        captions << box->text();
    }
    // The boxes go from the highest bit to the lowest. Horizontal mirror, bit 10, is gone, and
    // Solid, bit 3, comes last.
    EXPECT_EQ(captions, (QStringList{"Palette (MSB)", "Palette", "Palette", "Palette (LSB)",
                                     "Vertical mirror", "Solid"}));
}

// Links are typed counting from 1 and stored counting from 0, ended by LINK_END, so "1,2" is
// stored as 0, 1, LINK_END. Both planes must get the same list.
TEST_F(EditorDialogsGui, LinksTypedAsOneCommaTwoLinkBothPlanesAndKeepTheirHistories) {
    EditorWindow* editor = OpenEditorOn("hero", true);
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(14, 14));  // paints cell 0, 0
    editor->Frame();
    ASSERT_TRUE(editor->UndoButton()->isEnabled());
    WhenDialog("linksDialog", [](QWidget* dialog) {
        auto* edit = Child<QLineEdit>(dialog, "links");
        auto* choice = Child<QComboBox>(dialog, "linkChoice");
        ASSERT_TRUE(edit && choice);
        // Before linking, the plane's list names only the plane itself.
        EXPECT_EQ(edit->text(), "1");
        ASSERT_EQ(choice->count(), 2);
        EXPECT_EQ(choice->itemText(1), "2 = sky");
        EXPECT_TRUE(dialog->grab().save(ShotFolder() + "/links.png"));
        edit->clear();
        QTest::keyClicks(edit, "1,2");
        Press(dialog, QDialogButtonBox::Ok);
    });
    ChooseFromPopup(editor, {"Backgrounds...", "Link..."});
    for (int plane : {0, 1}) {
        const auto& links = engine.planeLinks[size_t(plane)];
        EXPECT_EQ(links[0], 0) << plane;
        EXPECT_EQ(links[1], 1) << plane;
        EXPECT_EQ(links[2], LINK_END) << plane;
        // Each plane keeps its history: hero its paint, sky its opening.
        EXPECT_EQ(engine.undoHistory[size_t(plane)].position, plane == 0 ? 1 : 0) << plane;
        EXPECT_EQ(engine.undoHistory[size_t(plane)].last, plane == 0 ? 1 : 0) << plane;
    }
    editor->Frame();
    EXPECT_TRUE(editor->UndoButton()->isEnabled());
    EXPECT_EQ(editor->windowTitle(), "hero* - Map editor");  // still modified

    // Choosing a plane in the list appends its number.
    WhenDialog("linksDialog", [](QWidget* dialog) {
        auto* edit = Child<QLineEdit>(dialog, "links");
        auto* choice = Child<QComboBox>(dialog, "linkChoice");
        ASSERT_TRUE(edit && choice);
        EXPECT_EQ(edit->text(), "1, 2");
        edit->setText("2");
        choice->setCurrentIndex(0);
        // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the user, so
        // the test emits it itself.
        emit choice->activated(0);
        EXPECT_EQ(edit->text(), "2, 1");
        Press(dialog, QDialogButtonBox::Cancel);
    });
    ChooseFromPopup(editor, {"Backgrounds...", "Link..."});
    // The second dialog was cancelled with "2, 1" in its field, so the first link list must still
    // be there.
    EXPECT_EQ(engine.planeLinks[0][1], 1);
    // The paint made before the link is undone from the window.
    QTest::mouseClick(editor->UndoButton(), Qt::LeftButton);
    editor->Frame();
    EXPECT_EQ(editor->windowTitle(), "hero - Map editor");
    EXPECT_FALSE(editor->UndoButton()->isEnabled());
}

// Halving the block size doubles the map both ways, from 4 x 2 to 8 x 4 cells. Each old block
// becomes four new ones, numbered from left to right and then down.
TEST_F(EditorDialogsGui, BlocksFormatRecutsSixteenPixelBlocksIntoEight) {
    EditorWindow* editor = OpenEditorOn("big", false);
    ASSERT_NE(editor, nullptr);
    MapPlane& plane = CurrentEditor().planes[0];
    ASSERT_EQ(plane.format.tileWidth, 16);
    const int width = plane.widthCells, height = plane.heightCells;
    const std::vector<uint32_t> before = plane.cells;
    // The size typed in this dialog is for the plane alone, so the tile width set for conversions
    // must come out unchanged.
    const int32_t conversionWidth = Settings.convert.tilex;
    bool sizeShown = false;
    WhenDialog("editorOptionsDialog", [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Options");
        // The inner dialog's act is set up before the click that opens it, because that click
        // returns only after the inner dialog has closed.
        WhenDialog("tileSizeDialog", [&](QWidget* size) {
            sizeShown = true;
            EXPECT_EQ(Child<QLineEdit>(size, "width")->text(), "16");
            EXPECT_TRUE(size->grab().save(ShotFolder() + "/blocks-format.png"));
            SetText(size, "width", "8");
            SetText(size, "height", "8");
            Press(size, QDialogButtonBox::Ok);
        });
        // The options dialog is not answered here, so WhenDialog rejects it. The new block size
        // must hold all the same.
        Click(dialog, "blocksFormat");
    });
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(sizeShown);
    ASSERT_EQ(plane.widthCells, 2 * width);
    ASSERT_EQ(plane.heightCells, 2 * height);
    EXPECT_EQ(plane.format.tileWidth, 8);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const uint32_t v = before[size_t(r) * width + c];
            for (int ty = 0; ty < 2; ++ty) {
                for (int tx = 0; tx < 2; ++tx) {
                    // An old cell with block 3 becomes 12 and 13 above 14 and 15. With a width of
                    // 4, the old cell at row 1, column 2 has its lower left part at row 3, column
                    // 4 of the new map, index 3 * 8 + 4 = 28.
                    EXPECT_EQ(plane.cells[size_t(2 * r + ty) * 2 * width + 2 * c + tx],
                              4 * v + uint32_t(2 * ty + tx))
                        << r << "," << c;
                }
            }
        }
    }
    EXPECT_EQ(Settings.convert.tilex, conversionWidth);
    editor->Frame();
    // After the next frame the panel's width must be a whole number of the new 8 pixel blocks.
    EXPECT_EQ(CurrentEditor().view.panelWidth % 8, 0);
}

// Covers how the number fields treat odd input: 300 is limited to 255, a word that is no number
// leaves the old value, and 40 and 255 are stored as typed.
TEST_F(EditorDialogsGui, TheOptionsPlanesAndViewPagesStoreTheSettings) {
    EditorWindow* editor = OpenEditorOn("hero", true);
    ASSERT_NE(editor, nullptr);
    // Kept from before the dialog, since "many" must leave this setting as it was, whatever its
    // value.
    const int32_t backgrounds = Settings.maps.AlphaGfx;
    WhenDialog("editorOptionsDialog", [](QWidget* dialog) {
        ShootPages(dialog, "editor-options");
        ShowPage(dialog, "planesPage");
        Child<QCheckBox>(dialog, "grid")->setChecked(true);
        Child<ColourSwatch>(dialog, "gridColor")->setColour(Rgb8{200, 10, 20});
        SetText(dialog, "gridOpacity", "300");
        SetText(dialog, "foreground", "40");
        SetText(dialog, "backgrounds", "many");
        SetText(dialog, "hexaPlanes", "255");
        ShowPage(dialog, "viewPage");
        EXPECT_EQ(Child<QLineEdit>(dialog, "zoom")->text(), "1.000000");
        SetText(dialog, "zoom", "2");
        Child<QCheckBox>(dialog, "bilinear")->setChecked(true);
        Press(dialog, QDialogButtonBox::Ok);
    });
    ChooseFromPopup(editor, {"Options..."});
    EXPECT_EQ(Settings.editor.Grid, 1);
    EXPECT_EQ(Settings.editor.GridColor, (Rgb8{200, 10, 20}));
    EXPECT_EQ(Settings.editor.AlphaGrid, 255);
    EXPECT_EQ(Settings.maps.AlphaForeground, 40);
    EXPECT_EQ(Settings.maps.AlphaGfx, backgrounds);
    EXPECT_EQ(Settings.maps.AlphaHex, 255);
    EXPECT_EQ(Settings.editor.Zoom, 2.0);
    EXPECT_EQ(Settings.editor.PreciseZoom, 1);
    editor->Frame();
    // At zoom 2 each buffer pixel covers two on the screen, so half the view's width is enough.
    // The frame before this applies the new zoom.
    EXPECT_EQ(CurrentEditor().view.bufferWidth, CurrentLayout().viewWidth / 2);
}

// Choosing a plane in the list acts at once and isn't part of what Cancel takes back, so sky is
// still active after both dialogs are cancelled.
TEST_F(EditorDialogsGui, TheShortcutsPageSwitchesPlanesAndOpensTheirProperties) {
    EditorWindow* editor = OpenEditorOn("hero", true);
    ASSERT_NE(editor, nullptr);
    QString nestedTitle;
    WhenDialog("editorOptionsDialog", [&](QWidget* dialog) {
        auto* planes = Child<QListWidget>(dialog, "currentMap");
        ASSERT_NE(planes, nullptr);
        EXPECT_EQ(Lines(planes), (QStringList{"hero", "sky"}));
        planes->setCurrentRow(1);
        EXPECT_EQ(CurrentEditor().activePlane, 1);
        WhenDialog("planePropertiesDialog", [&](QWidget* properties) {
            nestedTitle = properties->windowTitle();
            Press(properties, QDialogButtonBox::Cancel);
        });
        // The nested title shows that this button goes by the plane just chosen and not by the one
        // active when the options were opened.
        Click(dialog, "activeProperties");
        Press(dialog, QDialogButtonBox::Cancel);
    });
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(nestedTitle, "Properties of plane sky");
    EXPECT_EQ(CurrentEditor().activePlane, 1);
    EXPECT_EQ(editor->windowTitle(), "sky - Map editor");
}

// The list keeps the order of adding and refuses a plane it already has. OK hands it to the engine
// with indices from 0, so "1: hero", "2: sky" becomes 0, 1.
TEST_F(EditorDialogsGui, TheSpecimenPageRebuildsTheEnginesSpecimenFromItsList) {
    EditorWindow* editor = OpenEditorOn("hero", true);
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    ASSERT_TRUE(engine.specimen.planes.empty());
    const auto add = [](QWidget* dialog, int plane) {
        Child<QComboBox>(dialog, "specimenChoice")->setCurrentIndex(plane);
        Click(dialog, "specimenAdd");
    };
    WhenDialog("editorOptionsDialog", [&](QWidget* dialog) {
        ShowPage(dialog, "specimenPage");
        auto* list = Child<QListWidget>(dialog, "specimenPlanes");
        auto* choice = Child<QComboBox>(dialog, "specimenChoice");
        ASSERT_TRUE(list && choice);
        EXPECT_EQ(choice->currentIndex(), -1);
        EXPECT_EQ(choice->placeholderText(), "(please select a background)");
        add(dialog, 1);
        add(dialog, 0);
        add(dialog, 1);  // already there
        EXPECT_EQ(Lines(list), (QStringList{"2: sky", "1: hero"}));
        // Deleting sky from the front and adding it again puts it at the end, which turns the
        // order round.
        list->setCurrentRow(0);
        Click(dialog, "specimenDelete");
        add(dialog, 1);
        EXPECT_EQ(Lines(list), (QStringList{"1: hero", "2: sky"}));
        EXPECT_TRUE(dialog->grab().save(ShotFolder() + "/editor-options-specimen-filled.png"));
        Press(dialog, QDialogButtonBox::Ok);
    });
    ChooseFromPopup(editor, {"Options..."});
    EXPECT_EQ(engine.specimen.planes, (std::vector<int32_t>{0, 1}));
    // The planes taken into the specimen are no longer shown on their own.
    EXPECT_EQ(engine.visibleFlag[0], 0);
    EXPECT_EQ(engine.visibleFlag[1], 0);
    // The specimen is as wide as sky, 4 cells, and not as hero with its 8.
    EXPECT_EQ(engine.specimen.widthCells, engine.planes[1].widthCells);

    // Cancel keeps the specimen as it was.
    WhenDialog("editorOptionsDialog", [](QWidget* dialog) {
        ShowPage(dialog, "specimenPage");
        auto* list = Child<QListWidget>(dialog, "specimenPlanes");
        ASSERT_NE(list, nullptr);
        list->setCurrentRow(0);
        // Removes hero from the dialog's list only; the engine's specimen would change with OK.
        Click(dialog, "specimenDelete");
        Press(dialog, QDialogButtonBox::Cancel);
    });
    ChooseFromPopup(editor, {"Options..."});
    EXPECT_EQ(engine.specimen.planes, (std::vector<int32_t>{0, 1}));
}
}  // namespace
