// The map editor window driven through its real widgets on the offscreen platform: opened from
// the main window on a converted map, painted with the mouse, undone and redone with the keys,
// saved with Ctrl+S; the map file and its companion script are read back from disk.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "formats/element_files.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/bits_window.h"
#include "gui/editor/editor_tool_bar.h"
#include "gui/editor/editor_window.h"
#include "gui/editor_window_fixture.h"
#include "gui/element_panel.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "project/elements.h"
#include "project/project_path.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The steps build on one another: the cells painted here are what undo, redo, the saved file and
// the reopened editor are compared with. `engine` refers to the editor state, which outlives the
// window: it is read again after the window has closed.
TEST_F(EditorWindowGui, PaintUndoRedoAndSaveReachTheMapFileAndItsScript) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    ASSERT_TRUE(engine.open);
    ASSERT_EQ(engine.Active().widthCells, 8);
    ASSERT_EQ(engine.Active().heightCells, 4);
    EXPECT_EQ(editor->windowTitle(), "hero - Map editor");
    EXPECT_FALSE(editor->UndoButton()->isEnabled());

    // A second "Edit" brings the same window forward instead of opening another.
    window->Panel()->Refresh();  // the panel's buttons are made again
    // Refresh() has replaced the buttons, so the button is fetched from the panel again for each
    // use; a pointer kept from before would be stale.
    EXPECT_TRUE(window->Panel()->EditButton()->isEnabled());
    QTest::mouseClick(window->Panel()->EditButton(), Qt::LeftButton);
    EXPECT_EQ(window->Editor(), editor);

    // A copy, not a reference: painting changes the engine's cells, and undo must bring back
    // exactly this state. It also has to match the file before anything is painted, or the
    // comparison after saving would prove little.
    const std::vector<uint32_t> before = engine.Active().cells;
    ASSERT_EQ(before, MapOnDisk());
    // Cells lie row by row, eight to a row, so this is index 10.
    const size_t target = 1 * 8 + 2;  // column 2, row 1
    // The next block after the one in the cell, wrapping to 0 after the last, so the number stays
    // valid. With a single block the result would equal the old value and painting would change
    // nothing; the assertion below stops the test in that case.
    const uint32_t pattern = (before[target] + 1) % uint32_t(engine.Active().blockCount);
    ASSERT_NE(pattern, before[target]);

    // A click in the panel picks the block as the current pattern; the click in the view then
    // paints it.
    QTest::mouseClick(editor, Qt::LeftButton, {}, PanelPointOfBlock(int(pattern)));
    EXPECT_EQ(engine.currentPattern, pattern);
    QTest::mouseClick(editor, Qt::LeftButton, {}, ViewPointOfCell(2, 1));
    editor->Frame();
    // The whole map is compared, so a click that also touched a neighbouring cell would fail as
    // well.
    std::vector<uint32_t> painted = before;
    painted[target] = pattern;
    EXPECT_EQ(engine.Active().cells, painted);
    EXPECT_TRUE(editor->UndoButton()->isEnabled());
    // The asterisk marks unsaved changes; it must be gone again after Ctrl+S below.
    EXPECT_EQ(editor->windowTitle(), "hero* - Map editor");
    EXPECT_TRUE(editor->MemoryLabel()->text().startsWith("Mem: "));

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    editor->Frame();
    EXPECT_EQ(engine.Active().cells, before);
    EXPECT_TRUE(editor->RedoButton()->isEnabled());
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    editor->Frame();
    EXPECT_EQ(engine.Active().cells, painted);

    // While the editor is open the main window stays, and keeps the project under it.
    window->close();
    EXPECT_TRUE(window->isVisible());
    // Emptied so that the count below covers these two commands alone: each is expected to be
    // refused with one message box.
    TestHost().boxes.clear();
    for (const char* command : {"actionNew", "actionClean"}) {
        window->Command(command)->trigger();
        // The same index as before shows that the project was neither emptied nor renumbered;
        // `map` is still used after this to find the file.
        EXPECT_EQ(FindElement(TYPE_MAP, "hero"), map) << command;
    }
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[0].title, "Error");

    // This size is the one expected when the editor is opened again at the end, so it has to be
    // set before the window closes.
    editor->resize(600, 400);
    QTest::qWait(0);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    editor->Frame();
    EXPECT_EQ(editor->windowTitle(), "hero - Map editor");
    EXPECT_EQ(MapOnDisk(), painted);
    // The script lies beside the map file and differs from it in the extension only.
    const fs::path script = fs::path(Project[map].file).replace_extension(".spt");
    ASSERT_TRUE(fs::exists(script)) << script;
    EXPECT_NE(dir.Read(script.string()).find("Maps.Add \"hero\", 1"), std::string::npos);

    // Nothing is modified now, so closing asks nothing and the editor is gone.
    editor->close();
    // Runs the pending events, deferred deletions included, before the main window is asked for
    // its editor. From here on the old `editor` pointer must not be used; it is assigned anew
    // below.
    QTest::qWait(0);
    EXPECT_FALSE(engine.open);
    EXPECT_EQ(window->Editor(), nullptr);

    // Opened again, the map and the window's size are as they were saved.
    editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(engine.Active().cells, painted);
    EXPECT_EQ(editor->size(), QSize(600, 400));
}

TEST_F(EditorWindowGui, CtrlWheelZoomsAndTheViewShowsTheMapScaled) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    const QPoint at = ViewPointOfCell(1, 1);
    // An angle delta of 120 is one notch of an ordinary wheel. sendEvent() delivers the event
    // before it returns, so a local object is enough.
    QWheelEvent wheel(at, editor->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor, &wheel);
    editor->Frame();
    // One notch zooms to 1.5, so the buffer holds fewer map pixels than the view has on screen,
    // rounded down: a view 256 wide would need a buffer of 170.
    EXPECT_EQ(CurrentEditor().view.bufferWidth, int(CurrentLayout().viewWidth / 1.5));

    // The shown picture is the engine's buffer turned the right way up.
    const WorkBitmap& buffer = CurrentEditor().view.target;
    const QImage& shown = editor->ViewImage();
    ASSERT_EQ(shown.width(), CurrentEditor().view.bufferWidth);
    // The first and last rows are both sampled because a picture left upside down would swap them.
    // The width was asserted first, as the x positions are used in both pictures.
    for (int y : {0, shown.height() / 2, shown.height() - 1}) {
        for (int x : {0, shown.width() / 3, shown.width() - 1}) {
            // The mask drops the top byte, so only the colour is compared and not the alpha.
            EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, buffer.PixelAt(x, y) & 0xFFFFFF)
                << x << "," << y;
        }
    }

    ASSERT_TRUE(editor->grab().save(ShotFolder() + "/editor-window.png"));
}
TEST_F(EditorWindowGui, PopupMenuShowsTheEditorsStateAndTogglesIt) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    // The test works from either starting value: the menu must show this one, and choosing the
    // entry must flip it.
    const int transparency = Settings.maps.Transparency;
    // The callback inspects the menu before the entry takes effect, which is why it expects the
    // old setting while the check after the call expects the new one.
    ChooseFromPopup(editor, {"Backgrounds...", "Transparents BG"}, [&](QMenu* menu) {
        QAction* plane = EntryOf(menu, {"Backgrounds...", "Active...", "hero"});
        ASSERT_NE(plane, nullptr);
        EXPECT_TRUE(plane->isChecked());
        QAction* toggle = EntryOf(menu, {"Backgrounds...", "Transparents BG"});
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->isChecked(), transparency != 0);
        // Without a clipboard there is nothing to operate on.
        QAction* operations = EntryOf(menu, {"Operations on selection"});
        ASSERT_NE(operations, nullptr);
        EXPECT_FALSE(operations->isEnabled());
    });
    EXPECT_EQ(Settings.maps.Transparency, transparency == 0 ? 1 : 0);

    // The menu changes with the mode: while it is off there is a plain entry "HEX Mode", and while
    // it is on a checked submenu "HEX mode" with "Cancel" inside. The two paths therefore differ,
    // even in capitals.
    ChooseFromPopup(editor, {"Tools...", "HEX Mode\t   Ctrl+H"});
    EXPECT_EQ(Settings.modehexa.Enabled, 1);
    ChooseFromPopup(editor, {"Tools...", "HEX mode", "Cancel\t   Ctrl+H"}, [](QMenu* menu) {
        QAction* hex = EntryOf(menu, {"Tools...", "HEX mode"});
        ASSERT_NE(hex, nullptr);
        EXPECT_TRUE(hex->isChecked());
    });
    EXPECT_EQ(Settings.modehexa.Enabled, 0);
    // hasFocus() can be true only in the active window, so the check on the pattern box below
    // depends on this activation.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Settings.modehexa.Enabled, 1);
    EXPECT_TRUE(editor->PatternBox()->hasFocus());  // ready to type the pattern

    // In hex mode the pattern is typed; a click paints it (cells are 16 x 16 there).
    editor->Frame();
    QLineEdit* box = editor->PatternBox();
    ASSERT_TRUE(box->isVisible());
    box->setFocus();
    // With the old text selected, the typed digits replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, "1A");
    // The pattern follows the typing: it is already 1A, which is 26, before Return is pressed.
    EXPECT_EQ(CurrentEditor().currentPattern, 0x1Au);
    QTest::keyClick(box, Qt::Key_Return);
    // ViewPointOfCell() reads the cell size from the active plane, so the point is right for the
    // larger cells of this mode too.
    QTest::mouseClick(editor, Qt::LeftButton, {}, ViewPointOfCell(3, 2));
    EXPECT_EQ(CurrentEditor().Active().cells[2 * 8 + 3], 0x1Au);
    editor->Frame();
    ASSERT_TRUE(editor->grab().save(ShotFolder() + "/editor-hex.png"));
}

TEST_F(EditorWindowGui, RightDragCopiesAndTheLeftButtonPaintsTheCopy) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    const std::vector<uint32_t> before = engine.Active().cells;
    // Both ends of the drag belong to the selection, so going from column 0 to column 1 copies two
    // cells of one row.
    QTest::mousePress(editor, Qt::RightButton, {}, ViewPointOfCell(0, 0));
    QTest::mouseMove(editor, ViewPointOfCell(1, 0));
    QTest::mouseRelease(editor, Qt::RightButton, {}, ViewPointOfCell(1, 0));
    editor->Frame();
    EXPECT_TRUE(editor->PasteButton()->isEnabled());
    EXPECT_EQ(engine.clipboard.width, 2);
    EXPECT_EQ(engine.clipboard.height, 1);

    // Dragged over three cells, the two-cell brush repeats from the left.
    QTest::mousePress(editor, Qt::LeftButton, {}, ViewPointOfCell(4, 2));
    QTest::mouseMove(editor, ViewPointOfCell(6, 2));
    QTest::mouseRelease(editor, Qt::LeftButton, {}, ViewPointOfCell(6, 2));
    // The brush column is the distance from the start of the drag modulo 2: columns 4, 5 and 6
    // take copied cells 0, 1 and 0. Column 7 must stay as it was, although a whole second brush
    // would reach it.
    std::vector<uint32_t> painted = before;
    painted[2 * 8 + 4] = before[0];
    painted[2 * 8 + 5] = before[1];
    painted[2 * 8 + 6] = before[0];
    EXPECT_EQ(engine.Active().cells, painted);
}

TEST_F(EditorWindowGui, ABackgroundAddedWithCtrlMIsReachedWithCtrl2) {
    // A second map for the project, 2 x 2 cells of 8 x 8 pixels, to be offered as a background.
    WritePng(dir / "sky.png", 16, 16, EightTiles);
    ASSERT_TRUE(RunConversionCommand("-tset src=sky.png"));
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    // The answer has to be prepared before Ctrl+M is sent: the plane count is checked right after
    // the key, so the dialog must be filled in and accepted while the key is being handled.
    WhenShown("selectBackground", [](QWidget* widget) {
        auto* dialog = qobject_cast<QInputDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->comboBoxItems().contains("sky"));
        dialog->setTextValue("sky");
        dialog->accept();
    });
    QTest::keyClick(editor, Qt::Key_M, Qt::ControlModifier);
    MapEditor& engine = CurrentEditor();
    ASSERT_EQ(engine.planeCount, 2);
    // planeElement gives the project index of each plane's map; the added one comes after "hero",
    // which is plane 0.
    EXPECT_EQ(Project[engine.planeElement[1]].name, "sky");
    // The keys count planes from 1 and activePlane from 0, so Ctrl+2 selects plane 1.
    QTest::keyClick(editor, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(engine.activePlane, 1);
    QTest::keyClick(editor, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(engine.activePlane, 0);

    // The grid and the four zoom steps only shape the picture saved below; no check depends on
    // them.
    Settings.editor.Grid = 1;
    for (int step = 0; step < 4; ++step) {
        CtrlWheelUp(editor);
    }
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->Frame();
    ASSERT_TRUE(editor->grab().save(ShotFolder() + "/editor-two-planes.png"));
}

TEST_F(EditorWindowGui, ScrollBarsAndTheMiddleButtonMoveTheView) {
    // 512 pixels make 64 cells across. The map "hero" is only 64 pixels wide and would leave
    // nothing to scroll.
    WritePng(dir / "wide.png", 512, 256, EightTiles);
    ASSERT_TRUE(RunConversionCommand("-tset src=wide.png"));
    EditorWindow* editor = OpenFromEditButton(FindElement(TYPE_MAP, "wide"));
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    ASSERT_EQ(engine.Active().widthCells, 64);
    auto* bar = editor->findChild<QScrollBar*>("horizontalBar");
    ASSERT_NE(bar, nullptr);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QTest::qWait(0);
    EXPECT_EQ(engine.view.scrollX, 192);  // a page is 192 pixels at rate 1, on the 8-pixel snap
    // The bar and the engine must agree on the position, whichever of them was moved.
    EXPECT_EQ(bar->value(), 192);

    // Dragging 43 pixels to the left with the middle button moves 40: whole snap steps.
    const QPoint from(100, 100);
    // 43 / 8 gives five whole steps, 40 pixels, and the remaining 3 are not applied. The map
    // follows the pointer, so dragging left raises scrollX; scrollY stays 0 because the drag is
    // level.
    QTest::mousePress(editor, Qt::MiddleButton, {}, from);
    QTest::mouseMove(editor, from - QPoint(43, 0));
    QTest::mouseRelease(editor, Qt::MiddleButton, {}, from - QPoint(43, 0));
    EXPECT_EQ(engine.view.scrollX, 192 + 40);
    EXPECT_EQ(engine.view.scrollY, 0);
}

TEST_F(EditorWindowGui, BlocksOf24PixelsAreRefusedAndNoWindowOpens) {
    WritePng(dir / "odd.png", 48, 24, EightTiles);
    ASSERT_TRUE(RunConversionCommand("-tset src=odd.png tdim=24x24"));
    // Emptied after the conversion, so that the single box counted below is the one raised by
    // EditMap().
    TestHost().boxes.clear();
    // Called directly because the outcome under test is that no window appears.
    window->EditMap(FindElement(TYPE_MAP, "odd"));
    EXPECT_EQ(window->Editor(), nullptr);
    EXPECT_FALSE(CurrentEditor().open);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Oops!");
}

TEST_F(EditorWindowGui, TheBitsWindowShowsAndSetsTheBitsOfThePattern) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor, Qt::LeftButton, {}, PanelPointOfBlock(5));
    ASSERT_EQ(CurrentEditor().currentPattern, 5u);
    ChooseFromPopup(editor, {"Tools...", "Bits display"});
    BitsWindow* bits = editor->Bits();
    ASSERT_NE(bits, nullptr);
    EXPECT_TRUE(bits->isVisible());
    QStringList captions;
    for (QCheckBox* box : bits->Boxes()) {
        captions << box->text();
        EXPECT_FALSE(box->isChecked());  // 5 has none of bits 10 to 15
    }
    // The boxes run from the highest bit down, so the last one, "Horizontal mirror", stands for
    // bit 10. Comparing the whole list fixes their number and order as well.
    EXPECT_EQ(captions, (QStringList{"Palette (MSB)", "Palette", "Palette", "Palette (LSB)",
                                     "Vertical mirror", "Horizontal mirror"}));
    QTest::mouseClick(bits->Boxes().back(), Qt::LeftButton);
    // The shift binds tighter than the or: 5 + 1024 = 1029. The block number stays in the low
    // bits, and the click below stores the complete value in the cell.
    EXPECT_EQ(CurrentEditor().currentPattern, 5u | 1u << 10);
    QTest::mouseClick(editor, Qt::LeftButton, {}, ViewPointOfCell(0, 0));
    EXPECT_EQ(CurrentEditor().Active().cells[0], 5u | 1u << 10);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->Frame();
    ASSERT_TRUE(editor->grab().save(ShotFolder() + "/editor-bits-editor.png"));
    ASSERT_TRUE(bits->grab().save(ShotFolder() + "/editor-bits.png"));

    // Choosing the entry a second time hides the window. The `bits` pointer is still used after
    // that, so the window must be hidden and not destroyed.
    ChooseFromPopup(editor, {"Tools...", "Bits display"}, [](QMenu* menu) {
        QAction* entry = EntryOf(menu, {"Tools...", "Bits display"});
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isChecked());
    });
    EXPECT_FALSE(bits->isVisible());
}

TEST_F(EditorWindowGui, ResizingLaysTheControlsOutAgainAndKeepsAMinimum) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    editor->resize(800, 600);
    QTest::qWait(0);
    // The view takes what the window gained beyond its 464 x 320 layout and the tool bar below
    // it; the panel stays 128.
    const int above = 600 - kEditorToolBarHeight;
    // The width gained is 800 - 464 = 336, and the view had 384 - 128 = 256 beside the panel,
    // which makes 592. The height follows in the same way from the space above the tool bar,
    // starting from 256 at a height of 320.
    const int viewWidth = 800 - 464 - 128 + 384, viewHeight = above - 320 + 256;
    EXPECT_EQ(CurrentLayout().viewWidth, viewWidth);
    EXPECT_EQ(CurrentLayout().viewHeight, viewHeight);
    // Undo keeps its distance from the bottom of the layout: 290 of 320 leaves 30, so it now sits
    // at `above` - 30.
    EXPECT_EQ(editor->UndoButton()->y(), 290 + (above - 320));
    EXPECT_EQ(editor->ToolBar()->y(), above);
    EXPECT_EQ(editor->ToolBar()->width(), 800);
    auto* bar = editor->findChild<QScrollBar*>("horizontalBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->width(), viewWidth);
    EXPECT_EQ(bar->y(), 10 + viewHeight);
    // Never smaller than a 256 x 256 view.
    EXPECT_EQ(editor->minimumWidth(), 800 - viewWidth + 256);
    EXPECT_EQ(editor->minimumHeight(), 600 - viewHeight + 256);
}

TEST_F(EditorWindowGui, DoubleClickOnTheMapOpensTheEditorOnce) {
    QTreeWidgetItem* item = window->Tree()->ItemOf(map);
    ASSERT_NE(item, nullptr);
    window->Tree()->setCurrentItem(item);
    // visualItemRect() answers in viewport coordinates, so the double clicks go to the tree's
    // viewport and not to the tree itself.
    const QPoint at = window->Tree()->visualItemRect(item).center();
    QTest::mouseDClick(window->Tree()->viewport(), Qt::LeftButton, {}, at);
    EditorWindow* editor = window->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(CurrentEditor().openedElement, map);
    QTest::mouseDClick(window->Tree()->viewport(), Qt::LeftButton, {}, at);
    // The same pointer shows that the second double click reused the open window.
    EXPECT_EQ(window->Editor(), editor);
}
}  // namespace
