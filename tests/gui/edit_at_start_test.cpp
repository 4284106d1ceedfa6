// "tessellatrix game.kpj --edit NAME" through the desktop's own start (the command words given
// to StartDesktopSession as the program gives them) and the real main window on the offscreen
// platform: the map editor opens on that map or object list once the window has started, and a
// name that is no map or list says so in a box while the project opens without the editor.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_commands.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "formats/models.h"
#include "formats/object_list.h"
#include "gui/desktop_fixture.h"
#include "gui/editor/editor_window.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "support/make_element.h"
#include "support/recording_host.h"

namespace {
uint32_t FourTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y % 8, 8);
}

// A project file on disk with the map "my hero" (a name with a blank), the map "other" and the
// object list "enemies"; the desktop then starts on it as the program does.
class EditAtStart : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WritePng(dir / "my hero.png", 32, 16, FourTiles);
        WritePng(dir / "other.png", 16, 16, FourTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=\"my hero.png\""));
        ASSERT_TRUE(RunConversionCommand("-tset src=other.png"));
        const int tileset = FindElement(TYPE_TILESET, "my hero");
        ASSERT_GE(tileset, 0);
        ObjectList empty;
        empty.Reset(CurrentModel().recordSize, 0);
        Element list = MakeElement(TYPE_LIST, "enemies", "enemies.lst.c");
        ASSERT_TRUE(SaveObjectList(FormatOf(GBA_MODE_8BIT), list, &Project[tileset], empty));
        ASSERT_GE(AddElement(list), 0);
        ASSERT_TRUE(SaveProject(ProjectPath));
    }
    // The desktop's start with these command words, then the main window started and the
    // event loop run once (the editor opens from there).
    void StartWith(const std::vector<std::string>& words) {
        StartDesktopSession(words);
        StartMainWindow();
        QCoreApplication::processEvents();
    }
};
}  // namespace

TEST_F(EditAtStart, TheEditorOpensOnTheNamedMapOrList) {
    struct Case {
        std::vector<std::string> words;
        ElementType type;
        const char* name;
    } cases[] = {
        // The words after "--edit" are the name, joined by a blank.
        {{"game.kpj", "--edit", "my", "hero"}, TYPE_MAP, "my hero"},
        {{"game.kpj", "--edit", "other"}, TYPE_MAP, "other"},
        {{"game.kpj", "--edit", "enemies"}, TYPE_LIST, "enemies"},
    };
    for (const Case& c : cases) {
        StartWith(c.words);
        const int element = FindElement(c.type, c.name);
        ASSERT_GE(element, 0) << c.name;
        EditorWindow* editor = window->Editor();
        ASSERT_NE(editor, nullptr) << c.name;
        EXPECT_TRUE(editor->isVisible()) << c.name;
        const MapEditor& engine = CurrentEditor();
        ASSERT_TRUE(engine.open) << c.name;
        EXPECT_EQ(engine.openedElement, element) << c.name;
        EXPECT_EQ(engine.planeElement[0], element) << c.name;
        EXPECT_EQ(engine.planes[0].IsList(), c.type == TYPE_LIST) << c.name;
        EXPECT_TRUE(TestHost().boxes.empty()) << c.name;
        TearDown();
    }
}

TEST_F(EditAtStart, ANameThatIsNoMapOrListSaysSoAndTheProjectStillOpens) {
    // "tiles" is a tileset (and a palette) without a map: only maps and lists are edited.
    WritePng(dir / "tiles.png", 16, 8, FourTiles);
    ASSERT_TRUE(RunConversionCommand("-tset src=tiles.png -gmap"));
    ASSERT_TRUE(SaveProject(ProjectPath));
    for (const char* name : {"nothing", "tiles", "-tset src=other"}) {
        StartWith({"game.kpj", "--edit", name});
        EXPECT_EQ(window->Editor(), nullptr) << name;
        EXPECT_FALSE(CurrentEditor().open) << name;
        EXPECT_EQ(TestHost().BoxLines(),
                  std::vector<std::string>{"Error: There is no map or list named " +
                                           std::string(name) + " in the project."});
        // The project is open: its file and its elements.
        EXPECT_EQ(std::filesystem::path(ProjectPath).filename(), "game.kpj") << name;
        EXPECT_NE(Tree()->ItemOf(FindElement(TYPE_MAP, "my hero")), nullptr) << name;
        EXPECT_GE(FindElement(TYPE_TILESET, "tiles"), 0) << name;
        TestHost().boxes.clear();
        TearDown();
    }
}

TEST_F(EditAtStart, WithoutEditTheWindowOpensAlone) {
    StartWith({"game.kpj"});
    EXPECT_EQ(window->Editor(), nullptr);
    EXPECT_FALSE(CurrentEditor().open);
    EXPECT_TRUE(TestHost().boxes.empty());
}
