// A map painted in the desktop editor window and saved with Ctrl+S, shown on the console: the
// ROM of the console tests is built from the files the editor wrote, and the emulated screen
// must show what the editor's view showed over the map.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "base/settings.h"
#include "cli/console_rom.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "formats/element_files.h"
#include "gui/desktop_fixture.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/editor_window.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "project/elements.h"
#include "project/project_path.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
constexpr int kWidth = 64, kHeight = 32;

// Over 16 colours, each 8 x 8 tile with a few of its own and some transparent pixels (the mask
// colour): converted into two 16-colour banks, the tiles use both.
uint32_t Colourful(int x, int y) {
    if ((x * 5 + y * 3) % 13 == 0) {
        return Rgb(255, 0, 254);  // the conversion's mask colour
    }
    const int tx = x / 8, ty = y / 8;
    return Rgb(tx * 30 + (x % 2) * 16, ty * 60 + (y % 3) * 20, 200 - (tx + ty) * 20);
}

class EditorOnConsole : public DesktopTest {
  protected:
    void SetUp() override {
        tools = ConsoleToolsOrSkip();
        if (!tools) {
            return;
        }
        DesktopTest::SetUp();
        WritePng(dir / "pic.png", kWidth, kHeight, Colourful);
        ASSERT_TRUE(RunConversionCommand("-tset src=pic.png +16c col=32"));
        StartMainWindow();
    }
    static QPoint CellPoint(int column, int row) {
        const EditorLayout layout = CurrentLayout();
        return {layout.viewLeft + column * 8 + 4, layout.viewTop + row * 8 + 4};
    }
    static QPoint BlockPoint(int block) {
        const EditorLayout layout = CurrentLayout();
        const int perRow = CurrentEditor().view.panelWidth / 8;
        return {layout.panelLeft + block % perRow * 8 + 4,
                layout.panelTop + block / perRow * 8 + 4};
    }

    std::optional<ConsoleTools> tools;
};
}  // namespace

TEST_F(EditorOnConsole, MapPaintedAndSavedInTheEditorShowsOnTheConsoleAsTheEditorShowedIt) {
    const int map = TrouveElement(TYPE_CARTE, "pic");
    ASSERT_GE(map, 0);
    // With the GBA's bits emulated the editor reads the entries' palette and mirror bits as
    // the console does (otherwise an entry is a block number as a whole).
    Settings.system.emulGBA = 1;
    EditorWindow* editor = OpenFromEditButton(map);
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    ASSERT_EQ(engine.Active().widthCells, kWidth / 8);
    ASSERT_EQ(engine.Active().blockCount, 32);
    const std::vector<uint32_t> converted = engine.Active().cells;

    // One cell painted with a click, then a rectangle of another block dragged with the left
    // button; both blocks are drawn where the conversion did not put them.
    QTest::mouseClick(editor, Qt::LeftButton, {}, BlockPoint(9));
    QTest::mouseClick(editor, Qt::LeftButton, {}, CellPoint(0, 0));
    QTest::mouseClick(editor, Qt::LeftButton, {}, BlockPoint(30));
    QTest::mousePress(editor, Qt::LeftButton, {}, CellPoint(2, 1));
    QTest::mouseMove(editor, CellPoint(4, 2));
    editor->Frame();
    QTest::mouseRelease(editor, Qt::LeftButton, {}, CellPoint(4, 2));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    const std::vector<uint32_t> painted = engine.Active().cells;
    ASSERT_NE(painted, converted);
    EXPECT_EQ(painted[0] & 0x3FF, 9u);
    EXPECT_EQ(painted[1 * 8 + 3] & 0x3FF, 30u);
    EXPECT_EQ(ReadMap("pic.map.c").entries, painted) << "Ctrl+S did not save the painted map";

    // The picture as the editor shows it, the mouse away from the view (no cursor drawn).
    const QPointF away(2, editor->height() - 2);
    QMouseEvent leave(QEvent::MouseMove, away, editor->mapToGlobal(away), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &leave);
    editor->Frame();
    const QImage shown = editor->ViewImage();
    const uint32_t background = engine.view.background & 0xFFFFFF;
    ASSERT_GE(shown.width(), kWidth);
    ASSERT_GE(shown.height(), kHeight);

    ASSERT_TRUE(BuildRom(*tools, dir.path(), {4, Show::Text, 8})) << dir.Read("build.log");
    const std::vector<uint16_t> screen = RunRom(dir / "rom.gba", 4);
    ASSERT_EQ(screen.size(), size_t(kScreenWidth) * kScreenHeight) << "mGBA could not run the ROM";
    std::optional<uint16_t> backdrop = FirstPaletteEntry(dir.Read("pic.pal.c"));
    ASSERT_TRUE(backdrop.has_value());
    int wrong = 0, transparent = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t pixel = shown.pixel(x, y) & 0xFFFFFF;
            // The editor shows transparent pixels in its background, the console its backdrop.
            const bool clear = pixel == background;
            transparent += clear;
            const uint16_t expected = clear ? *backdrop & 0x7FFF : To15(pixel);
            const uint16_t onScreen = screen[size_t(y) * kScreenWidth + size_t(x)];
            if (onScreen != expected && ++wrong <= 10) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows 0x" << std::hex << onScreen
                              << " on the console, 0x" << expected << " in the editor";
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << kWidth * kHeight << " pixels";
    EXPECT_GT(transparent, 0);
}
