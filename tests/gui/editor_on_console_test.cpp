// Maps shown on the console and in the desktop: the ROM of the console tests is built from the
// files the program wrote, and the emulated screen must show what the main window's preview and
// the editor's view show over the map, with the settings a project starts with. A map painted
// in the editor and saved with Ctrl+S must show as the editor showed it.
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
#include "gui/element_panel.h"
#include "gui/main_window.h"
#include "gui/preview_view.h"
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
    const int map = FindElement(TYPE_MAP, "pic");
    ASSERT_GE(map, 0);
    // Opened as it opens by default: the editor reads a text map entry's palette and mirror
    // bits as the console does.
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

namespace {
constexpr int kShotWidth = 128, kShotHeight = 64;

// Four bands of four tile columns, each band shades of its own hue (15 of them) with a ring of
// the mask colour across the bands: a conversion to 64 colours gives each band its own bank.
uint32_t HueBands(int x, int y) {
    const int dx = x - 64, dy = y - 32, distance = dx * dx + dy * dy;
    if (distance >= 18 * 18 && distance < 22 * 22) {
        return Rgb(255, 0, 254);
    }
    const int shade = (x / 3 + y / 2 + (distance < 18 * 18 ? 7 : 0)) % 15;
    switch (x / 32) {
        case 0:
            return Rgb(15 + shade * 16, shade * 6, 24);
        case 1:
            return Rgb(24, 15 + shade * 16, shade * 5);
        case 2:
            return Rgb(shade * 4, shade * 9, 15 + shade * 16);
        default:
            return Rgb(15 + shade * 16, 15 + shade * 15, 32);
    }
}

// Three asymmetric glyphs ("F", "L" and a flag), each tile one of them mirrored one of four
// ways, on the mask: +flip stores each glyph once and the map entries mirror it.
uint32_t MirroredPatterns(int x, int y) {
    static const char* const glyphs[3][8] = {
        {"........", ".######.", ".##.....", ".#####..", ".##.....", ".##.....", ".##.....",
         "........"},
        {"........", ".##.....", ".##.....", ".##.....", ".##.....", ".######.", ".######.",
         "........"},
        {"........", ".##****.", ".##***..", ".##**...", ".##.....", ".##.....", ".##.....",
         "........"},
    };
    const int tx = x / 8, ty = y / 8, glyph = (tx * 3 + ty) % 3, flip = (tx + ty * 2) % 4;
    const int cx = flip & 1 ? 7 - x % 8 : x % 8, cy = flip & 2 ? 7 - y % 8 : y % 8;
    switch (glyphs[glyph][cy][cx]) {
        case '#':
            return Rgb(240, 232, 208);
        case '*':
            return Rgb(232, 64, 40);
        default:
            return glyph == 0 ? Rgb(255, 0, 254) : Rgb(40, 72 + glyph * 40, 120);
    }
}

struct DefaultDisplay {
    const char* name;  // of the screenshots: console-NAME-main-window.png, -editor.png
    const char* command;
    uint32_t (*picture)(int, int);
    uint32_t attributes;  // entry bits the conversion must have used (bank or mirror)
};

void PrintTo(const DefaultDisplay& display, std::ostream* out) {
    *out << display.command;
}

class MapOnConsole : public DesktopTest, public testing::WithParamInterface<DefaultDisplay> {
  protected:
    void SetUp() override {
        tools = ConsoleToolsOrSkip();
        if (!tools) {
            return;
        }
        DesktopTest::SetUp();
        WritePng(dir / "pic.png", kShotWidth, kShotHeight, GetParam().picture);
        ASSERT_TRUE(RunConversionCommand(GetParam().command));
        StartMainWindow();
    }

    // The grabbed widget's rectangle at `origin`, against the emulated screen: a pixel in the
    // widget's background stands for the console's backdrop. Returns how many pixels were
    // transparent.
    static int ExpectShowsTheScreen(const QImage& shot, QPoint origin, uint32_t background,
                                    const std::vector<uint16_t>& screen, uint16_t backdrop,
                                    const char* where) {
        int wrong = 0, transparent = 0;
        for (int y = 0; y < kShotHeight; ++y) {
            for (int x = 0; x < kShotWidth; ++x) {
                const uint32_t pixel = shot.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFF;
                const bool clear = pixel == background;
                transparent += clear;
                const uint16_t expected = clear ? backdrop : To15(pixel);
                const uint16_t onScreen = screen[size_t(y) * kScreenWidth + size_t(x)];
                if (onScreen != expected && ++wrong <= 10) {
                    ADD_FAILURE() << where << ": pixel (" << x << ", " << y << ") shows 0x"
                                  << std::hex << onScreen << " on the console, 0x" << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << where << ", of " << kShotWidth * kShotHeight << " pixels";
        return transparent;
    }

    std::optional<ConsoleTools> tools;
};
}  // namespace

// A banked or mirrored map, selected in the tree and opened in the editor without touching any
// setting: the main window and the editor each show what the console shows.
TEST_P(MapOnConsole, MainWindowAndEditorShowTheEmulatedScreenAsTheyOpen) {
    const DefaultDisplay& display = GetParam();
    const WrittenMap written = ReadMap("pic.map.c");
    ASSERT_TRUE(written.loaded);
    uint32_t used = 0;
    for (uint32_t entry : written.entries) {
        used |= entry & 0xFC00;
    }
    ASSERT_EQ(used & display.attributes, display.attributes)
        << display.command << " did not give its entries those bits";

    ASSERT_TRUE(BuildRom(*tools, dir.path(), {4, Show::Text, 8})) << dir.Read("build.log");
    const std::vector<uint16_t> screen = RunRom(dir / "rom.gba", 4);
    ASSERT_EQ(screen.size(), size_t(kScreenWidth) * kScreenHeight) << "mGBA could not run the ROM";
    const std::optional<uint16_t> first = FirstPaletteEntry(dir.Read("pic.pal.c"));
    ASSERT_TRUE(first.has_value());
    const uint16_t backdrop = *first & 0x7FFF;

    // The main window: the map selected in the tree.
    Tree()->setCurrentItem(ItemOf(TYPE_MAP, "pic"));
    QApplication::processEvents();
    const QImage mainShot = Window().grab().toImage();
    ASSERT_TRUE(mainShot.save(ShotFolder() + "/console-" + display.name + "-main-window.png"));
    const QPoint preview = Window().Panel()->Preview()->mapTo(&Window(), QPoint(0, 0));
    int transparent = ExpectShowsTheScreen(mainShot, preview, Window().Panel()->Background(),
                                           screen, backdrop, "main window");
    EXPECT_GT(transparent, 0);

    // The editor, opened with "Edit"; the mouse away from the view, no message over it.
    EditorWindow* editor = OpenFromEditButton(FindElement(TYPE_MAP, "pic"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(CurrentEditor().Active().gbaBits);
    const QPointF away(2, editor->height() - 2);
    QMouseEvent leave(QEvent::MouseMove, away, editor->mapToGlobal(away), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &leave);
    CurrentEditor().messages.Clear();
    editor->Frame();
    const EditorLayout layout = CurrentLayout();
    ASSERT_GE(layout.viewWidth, kShotWidth);
    ASSERT_GE(layout.viewHeight, kShotHeight);
    const QImage editorShot = editor->grab().toImage();
    ASSERT_TRUE(editorShot.save(ShotFolder() + "/console-" + display.name + "-editor.png"));
    transparent = ExpectShowsTheScreen(editorShot, {layout.viewLeft, layout.viewTop},
                                       CurrentEditor().view.background & 0xFFFFFF, screen, backdrop,
                                       "editor");
    EXPECT_GT(transparent, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapOnConsole,
    testing::Values(DefaultDisplay{"banked", "-tset src=pic.png +16c col=64", HueBands, 0x3000},
                    DefaultDisplay{"mirrored", "-tset src=pic.png +16c col=16 +flip",
                                   MirroredPatterns, 0x0C00}),
    [](const testing::TestParamInfo<DefaultDisplay>& info) {
        return std::string(info.param.name);
    });
