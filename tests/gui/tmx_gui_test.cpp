// The TMX exchange in the desktop: "Export as TMX..." of a map's popup menu, "Export the planes
// as TMX..." of the editor's popup menu and "Import a TMX map..." of the File menu, each
// through its file dialog.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <filesystem>

#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "gui/desktop_fixture.h"
#include "gui/editor/editor_window.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "support/recording_host.h"

namespace {
uint32_t ThreeTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y, 8);
}

class TmxGui : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WritePng(dir / "hero.png", 24, 8, ThreeTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
    }
};
}  // namespace

TEST_F(TmxGui, AMapsPopupMenuExportsItAndTheFileMenuImportsIt) {
    TestHost().saveDialogAnswers.push_back((dir / "level.tmx").string());
    ChooseFromMenu(ItemOf(TYPE_MAP, "hero"), "Export as TMX...");
    ASSERT_EQ(TestHost().dialogs.size(), 1u);
    EXPECT_EQ(TestHost().dialogs[0].initialPath, "hero.tmx");
    EXPECT_TRUE(std::filesystem::exists(dir / "level.tmx"));
    EXPECT_TRUE(std::filesystem::exists(dir / "level.tsx"));
    EXPECT_TRUE(std::filesystem::exists(dir / "level.tiles.png"));
    EXPECT_EQ(TestHost().notices,
              std::vector<std::string>{"Exported hero as the TMX map level.tmx"});

    TestHost().openDialogAnswers.push_back((dir / "level.tmx").string());
    Window().Command("actionImportTmx")->trigger();
    ASSERT_NE(ItemOf(TYPE_MAP, "level"), nullptr);
    EXPECT_EQ(ReadMap("level.map.c").entries, ReadMap("hero.map.c").entries);
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines().front();
}

TEST_F(TmxGui, TheEditorsPopupMenuExportsItsPlanes) {
    EditorWindow* editor = OpenFromEditButton(FindElement(TYPE_MAP, "hero"));
    ASSERT_NE(editor, nullptr);
    CurrentEditor().planes[0].cells[0] = 2;  // an edit not saved: the export shows it
    TestHost().saveDialogAnswers.push_back((dir / "planes.tmx").string());
    ChooseFromPopup(editor, {"Export the planes as TMX..."});
    const std::string tmx = FileText(dir / "planes.tmx");
    EXPECT_NE(tmx.find("name=\"hero\""), std::string::npos) << tmx;
    EXPECT_NE(tmx.find("<data encoding=\"csv\">\n3,2,3\n</data>"), std::string::npos) << tmx;
}
