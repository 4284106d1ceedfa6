// The specimen window and the placement of the editor's windows, driven through the real widgets
// on the offscreen platform: the editor opens on a map whose companion script adds two
// catalogue planes to the specimen, a piece is picked there with the mouse and painted in the
// main view onto the linked planes; Ctrl+P and the window's close hide it; Specimen.Move,
// Editor.Move and Bits.Move place the windows, Ctrl+S keeps their places in the session script
// and the next opening puts them back.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

namespace {
// The value of clipboard slot `slot` at (row, column), reached before Qt hides the member's name.
uint32_t ClipboardValue(int slot, int row, int column) {
    return CurrentEditor().clipboard.slots[size_t(slot)].At(row, column);
}
}  // namespace

#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "gui/desktop_fixture.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/bits_window.h"
#include "gui/editor/editor_window.h"
#include "gui/editor/specimen_window.h"
#include "gui/main_window.h"
#include "project/elements.h"
#include "project/project_path.h"
#include "script/script_runner.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Tiles numbered across and down, from `first`: every cell of the map differs.
std::function<uint32_t(int, int)> NumberedTiles(int first, int columns) {
    return [first, columns](int x, int y) {
        return NumberedTilePixel(first + x / 8 + y / 8 * columns, x % 8, y % 8, 8);
    };
}

class SpecimenWindowGui : public DesktopTest {
  protected:
    SpecimenWindowGui() : DesktopTest("level.kpj") {}
    void SetUp() override {
        DesktopTest::SetUp();
        // Two planes edited together, and two catalogues of pieces (8 x 4 cells) for them.
        const struct {
            const char* name;
            int width, height, first;
        } maps[] = {{"ground", 128, 64, 1},
                    {"decor", 128, 64, 200},
                    {"kitground", 64, 32, 40},
                    {"kitdecor", 64, 32, 90}};
        for (const auto& map : maps) {
            WritePng(dir / (std::string(map.name) + ".png"), map.width, map.height,
                     NumberedTiles(map.first, map.width / 8));
            ASSERT_TRUE(RunConversionCommand(std::string("-tset src=") + map.name + ".png"));
        }
        ground = FindElement(TYPE_MAP, "ground");
        ASSERT_GE(ground, 0);
        StartMainWindow();
    }
    fs::path CompanionScript() const {
        return fs::path(Project[ground].file).replace_extension(".spt");
    }
    void WriteCompanionScript(const std::string& text) { std::ofstream(CompanionScript()) << text; }
    // The catalogues in the specimen, the two edited planes linked.
    void WriteCatalogueScript() {
        WriteCompanionScript(
            "    Maps.Add \"decor\", 2\n"
            "    Maps.Add \"kitground\", 3\n"
            "    Maps.Add \"kitdecor\", 4\n"
            "    Specimen.AddMap 3\n"
            "    Specimen.AddMap 4\n"
            "    Fonds.Link 1, 2\n"
            "    End\n");
    }
    EditorWindow* Open() { return Focused(EditMap(ground)); }
    void Close(EditorWindow* editor) {
        editor->close();
        QTest::qWait(0);
        ASSERT_FALSE(CurrentEditor().open);
    }
    // Where the window was put and its size, as Specimen.Move gives them (the frame's corner).
    static QRect Placed(const QWidget* window) { return QRect(window->pos(), window->size()); }
    static QPoint CellPoint(int column, int row) { return {column * 8 + 3, row * 8 + 3}; }
    static QPoint ViewPointOfCell(int column, int row) {
        const EditorLayout layout = CurrentLayout();
        return {layout.viewLeft + column * 8 + 4, layout.viewTop + row * 8 + 4};
    }
    // A drag with the button from one point to another of the widget.
    static void Drag(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to) {
        QTest::mousePress(widget, button, {}, from);
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, button, {}, to);
    }
    static uint32_t Cell(int plane, int column, int row) {
        const MapPlane& p = CurrentEditor().planes[size_t(plane)];
        return p.cells[size_t(row * p.widthCells + column)];
    }
    // The "Specimen map" entry of the popup, as the menu shows it: enabled, checked.
    std::pair<bool, bool> SpecimenEntry(EditorWindow* editor) {
        std::pair<bool, bool> state{false, false};
        bool seen = false;
        LookAtPopup(editor, [&](QMenu* menu) {
            if (QAction* item = EntryOf(menu, {"Tools...", "Specimen map"})) {
                state = {item->isEnabled(), item->isChecked()};
                seen = true;
            }
        });
        EXPECT_TRUE(seen);
        return state;
    }

    int ground = -1;
};

TEST_F(SpecimenWindowGui, APiecePickedInTheSpecimenIsPaintedOnTheLinkedPlanes) {
    WriteCatalogueScript();
    EditorWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    ASSERT_EQ(engine.planeCount, 4);
    SpecimenWindow* specimen = editor->Specimen();
    ASSERT_NE(specimen, nullptr);
    EXPECT_TRUE(specimen->isVisible());
    EXPECT_EQ(specimen->windowTitle(), "Specimen map");
    // Without a place of its own it opens beside the editor.
    EXPECT_FALSE(specimen->frameGeometry().intersects(editor->frameGeometry()));
    // The catalogues are no longer drawn in the main view; the specimen shows them 1:1.
    EXPECT_EQ(engine.visibleFlag[2], 0);
    EXPECT_EQ(engine.visibleFlag[3], 0);
    (void)specimen->grab();
    const WorkBitmap& target = engine.specimen.target;
    ASSERT_EQ(specimen->Image().size(), specimen->ClientArea().size());
    EXPECT_EQ(specimen->Image().pixel(12, 9) & 0xFFFFFF, target.PixelAt(12, 9) & 0xFFFFFF);

    // A 3 x 2 piece from cell (1, 1) of the catalogues.
    Drag(specimen, Qt::LeftButton, CellPoint(1, 1), CellPoint(3, 2));
    editor->Frame();
    EXPECT_TRUE(engine.clipboard.picked);
    EXPECT_EQ(engine.clipboard.width, 3);
    EXPECT_EQ(engine.clipboard.height, 2);
    EXPECT_EQ(engine.clipboard.planes, 2);
    EXPECT_TRUE(editor->PasteButton()->isEnabled());

    // Painted over 6 x 4 cells of the main view, it repeats on ground (slot 1) and decor
    // (slot 2), and nothing around the rectangle changes.
    const std::vector<uint32_t> groundBefore = engine.planes[0].cells;
    Drag(editor, Qt::LeftButton, ViewPointOfCell(8, 3), ViewPointOfCell(13, 6));
    editor->Frame();
    for (int row = 2; row <= 7; ++row) {
        for (int column = 7; column <= 14; ++column) {
            const bool inside = column >= 8 && column <= 13 && row >= 3 && row <= 6;
            const int kitColumn = 1 + (column - 8) % 3, kitRow = 1 + (row - 3) % 2;
            EXPECT_EQ(Cell(0, column, row),
                      inside ? Cell(2, kitColumn, kitRow) : groundBefore[size_t(row * 16 + column)])
                << column << "," << row;
            if (inside) {
                EXPECT_EQ(Cell(1, column, row), Cell(3, kitColumn, kitRow)) << column << "," << row;
            }
        }
    }

    // Past the specimen's right edge the rectangle shows red and nothing is picked.
    const int columns = engine.specimen.widthCells;
    ASSERT_LT(CellPoint(columns + 2, 2).x(), specimen->ClientArea().width());
    QTest::mousePress(specimen, Qt::RightButton, {}, CellPoint(columns - 2, 0));
    QTest::mouseMove(specimen, CellPoint(columns + 2, 2));
    (void)specimen->grab();
    const QRgb inside = specimen->Image().pixel(CellPoint(columns, 1));
    EXPECT_GT(qRed(inside), qBlue(inside) + 60);
    QTest::mouseRelease(specimen, Qt::RightButton, {}, CellPoint(columns + 2, 2));
    EXPECT_EQ(engine.clipboard.width, 3);
    EXPECT_EQ(engine.clipboard.height, 2);
    EXPECT_EQ(ClipboardValue(0, 0, 0), Cell(2, 1, 1));
}

// The specimen's one catalogue linked before the edited map ("2, 1"): the piece goes to the
// active plane, and the hidden catalogue keeps its pieces.
TEST_F(SpecimenWindowGui, APieceGoesToTheActivePlaneWhateverTheOrderOfItsLinks) {
    WriteCompanionScript(
        "    Maps.Add \"kitground\", 2\n"
        "    Specimen.AddMap 2\n"
        "    Fonds.Link 2, 1\n"
        "    End\n");
    EditorWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    ASSERT_EQ(engine.planeCount, 2);
    ASSERT_EQ(engine.activePlane, 0);
    SpecimenWindow* specimen = editor->Specimen();
    ASSERT_NE(specimen, nullptr);
    const std::vector<uint32_t> catalogue = engine.planes[1].cells;
    Drag(specimen, Qt::LeftButton, CellPoint(1, 1), CellPoint(2, 1));
    editor->Frame();
    ASSERT_EQ(engine.clipboard.width, 2);
    Drag(editor, Qt::LeftButton, ViewPointOfCell(4, 2), ViewPointOfCell(5, 2));
    editor->Frame();
    EXPECT_EQ(Cell(0, 4, 2), Cell(1, 1, 1));
    EXPECT_EQ(Cell(0, 5, 2), Cell(1, 2, 1));
    EXPECT_EQ(engine.planes[1].cells, catalogue);
}

TEST_F(SpecimenWindowGui, TheScrollBarsMoveTwoCellsALineAndSixteenAPage) {
    WriteCatalogueScript();
    EditorWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    SpecimenWindow* specimen = editor->Specimen();
    // A client area of 4 x 2 cells over the 8 x 4 catalogues.
    specimen->resize(32 + specimen->width() - specimen->ClientArea().width(),
                     16 + specimen->height() - specimen->ClientArea().height());
    const SpecimenState& state = CurrentEditor().specimen;
    ASSERT_EQ(state.visibleColumns, 4);
    QScrollBar* across = specimen->HorizontalBar();
    EXPECT_EQ(across->maximum(), 4);
    across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QTest::qWait(0);
    EXPECT_EQ(state.scrollX, 2);
    EXPECT_EQ(across->value(), 2);
    across->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QTest::qWait(0);
    EXPECT_EQ(state.scrollX, 4);  // 16 cells, held at the end
    across->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(state.scrollX, 0);
    // The wheel moves a line a notch: down, then across with Shift.
    const auto wheel = [specimen](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(8, 8), specimen->mapToGlobal(QPointF(8, 8)), {}, {0, delta},
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(specimen, &event);
    };
    wheel(-120, {});
    EXPECT_EQ(state.scrollY, 2);
    wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(state.scrollX, 2);
    wheel(120, Qt::ShiftModifier);
    wheel(120, {});
    EXPECT_EQ(state.scrollX, 0);
    EXPECT_EQ(state.scrollY, 0);
    specimen->VerticalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(state.scrollY, 2);
    // A piece picked there comes from the scrolled position.
    Drag(specimen, Qt::LeftButton, CellPoint(0, 0), CellPoint(1, 0));
    EXPECT_EQ(ClipboardValue(0, 0, 0), Cell(2, 0, 2));

    // Held past the window's right edge, the drag scrolls towards the mouse every 100 ms.
    QTest::mousePress(specimen, Qt::LeftButton, {}, CellPoint(1, 0));
    QTest::mouseMove(specimen, QPoint(specimen->width() + 20, 4));
    QTest::qWait(350);
    EXPECT_EQ(state.scrollX, 4);
    QTest::mouseRelease(specimen, Qt::LeftButton, {}, QPoint(specimen->width() + 20, 4));
    EXPECT_EQ(specimen->HorizontalBar()->value(), 4);
    // The piece keeps its start cell and ends at the last cell shown (the end is held to the
    // visible cells): columns 1 to 7.
    EXPECT_EQ(CurrentEditor().clipboard.width, 7);
    EXPECT_EQ(ClipboardValue(0, 0, 0), Cell(2, 1, 2));
    EXPECT_EQ(ClipboardValue(0, 0, 6), Cell(2, 7, 2));
}

TEST_F(SpecimenWindowGui, CtrlPAndClosingHideTheWindowAndTheMenuSaysSo) {
    WriteCatalogueScript();
    EditorWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    SpecimenWindow* specimen = editor->Specimen();
    ASSERT_TRUE(specimen->isVisible());
    EXPECT_EQ(SpecimenEntry(editor), std::make_pair(true, true));

    QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(specimen->isVisible());
    EXPECT_FALSE(CurrentEditor().specimen.shown);
    EXPECT_EQ(SpecimenEntry(editor), std::make_pair(true, false));
    QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(specimen->isVisible());
    // The editor's keys reach it from the specimen window as well.
    QTest::keyClick(specimen, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(specimen->isVisible());
    QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);

    // Closed, it is only hidden (the same window comes back) and specimen.show is cleared.
    specimen->close();
    EXPECT_FALSE(specimen->isVisible());
    EXPECT_FALSE(CurrentEditor().specimen.shown);
    editor->Frame();
    EXPECT_FALSE(specimen->isVisible());
    EXPECT_EQ(editor->Specimen(), specimen);
    EXPECT_EQ(SpecimenEntry(editor), std::make_pair(true, false));
    QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(specimen->isVisible());
    // A script does the same with specimen.show.
    ExecuteStatement("specimen.show false");
    editor->Frame();
    EXPECT_FALSE(specimen->isVisible());
    ExecuteStatement("specimen.affiche true");
    editor->Frame();
    EXPECT_TRUE(specimen->isVisible());
}

TEST_F(SpecimenWindowGui, WithoutSpecimenPlanesThereIsNoWindowToShow) {
    EditorWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->Specimen(), nullptr);
    EXPECT_FALSE(editor->Specimen()->isVisible());
    EXPECT_EQ(SpecimenEntry(editor), std::make_pair(false, false));
    QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(editor->Specimen()->isVisible());
    EXPECT_EQ(CurrentEditor().messages.Lines().back().text,
              "No plane in the specimen map: add some in Options, Specimen");
    // A plane added later (as the options do) brings the window.
    ExecuteStatement("specimen.addmap 1");
    editor->Frame();
    EXPECT_TRUE(editor->Specimen()->isVisible());
}

TEST_F(SpecimenWindowGui, WindowPlacesAreSavedWithCtrlSAndComeBackAtTheNextOpening) {
    WriteCatalogueScript();
    EditorWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_GE(screen.width(), 640);
    ExecuteStatement("specimen.move 300, 200, 50, 60");
    ExecuteStatement("editor.move 520, 400, 20, 30, false");
    ExecuteStatement("bits.show");
    ExecuteStatement("bits.move 70, 80");
    editor->Frame();
    SpecimenWindow* specimen = editor->Specimen();
    EXPECT_EQ(Placed(specimen), QRect(50, 60, 300, 200));
    EXPECT_EQ(editor->size(), QSize(520, 400));
    EXPECT_EQ(editor->pos(), QPoint(20, 30));
    ASSERT_NE(editor->Bits(), nullptr);
    EXPECT_TRUE(editor->Bits()->isVisible());
    EXPECT_EQ(editor->Bits()->pos(), QPoint(70, 80));

    // Where no monitor is, nothing moves or changes size; a size alone is taken in place.
    ExecuteStatement("specimen.move 100, 100, " + std::to_string(screen.right() + 50) + ", 10");
    ExecuteStatement("editor.move 500, 380, -3000, 10, true");
    ExecuteStatement("bits.move -500, 80");
    editor->Frame();
    EXPECT_EQ(Placed(specimen), QRect(50, 60, 300, 200));
    EXPECT_EQ(editor->geometry().size(), QSize(520, 400));
    EXPECT_FALSE(editor->isMaximized());
    EXPECT_EQ(editor->Bits()->pos(), QPoint(70, 80));
    ExecuteStatement("specimen.move 280, 220");
    editor->Frame();
    EXPECT_EQ(Placed(specimen), QRect(50, 60, 280, 220));

    // A person moves the specimen; Ctrl+S writes the places as they are.
    specimen->move(90, 100);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    const std::string script = dir.Read(CompanionScript().string());
    for (const char* line :
         {"    Specimen.AddMap 3\r\n", "    Specimen.AddMap 4\r\n",
          "    Editor.Move 520, 400, 20, 30, false\r\n", "    Specimen.Move 280, 220, 90, 100\r\n",
          "    Specimen.Show true\r\n", "    Bits.Show\r\n", "    Bits.Move 70, 80\r\n"}) {
        EXPECT_NE(script.find(line), std::string::npos) << line << "in:\n" << script;
    }

    ASSERT_NO_FATAL_FAILURE(Close(editor));
    editor = Open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Placed(editor->Specimen()), QRect(90, 100, 280, 220));
    EXPECT_TRUE(editor->Specimen()->isVisible());
    EXPECT_EQ(editor->size(), QSize(520, 400));
    EXPECT_EQ(editor->pos(), QPoint(20, 30));
    ASSERT_NE(editor->Bits(), nullptr);
    EXPECT_TRUE(editor->Bits()->isVisible());
    EXPECT_EQ(editor->Bits()->pos(), QPoint(70, 80));

    // Maximised on a monitor: the window is maximised and keeps the size it returns to.
    ExecuteStatement("editor.move 500, 380, 10, 10, true");
    editor->Frame();
    EXPECT_TRUE(editor->isMaximized());
    EXPECT_TRUE(CurrentEditor().window.geometry.maximised);
    EXPECT_EQ(CurrentEditor().window.geometry.width, 500);
}
}  // namespace
