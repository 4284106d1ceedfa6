// The desktop started on a project it cannot use whole (a damaged project file, a project in a
// folder that does not exist): it says why, starts with a new unnamed project, and leaves the
// file and the folder as they were, even when the window is closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/window_commands.h"
#include "gui/desktop_fixture.h"
#include "gui/main_window.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "support/recording_host.h"

namespace fs = std::filesystem;

namespace {
class UnusableProjectWindow : public DesktopTest {};

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string());
    }
    return names;
}
}  // namespace

TEST_F(UnusableProjectWindow, StartsWithANewUnnamedProjectAndLeavesTheFileAlone) {
    const std::string damaged = std::string(kProjectHeader) +
                                "\r\n .section files\r\n  Element: level\r\n  Type: map\r\n"
                                "  File: level.map.c\r\n  Elemnt: hero\r\n End\r\n";
    dir.Write("game.kpj", damaged);
    const std::string project = (dir / "game.kpj").string();
    const std::string elsewhere = (dir / "nodir" / "p.kpj").string();
    struct Case {
        std::string project;
        std::string box;
    } cases[] = {
        {project, "Error: Unable to read the project file " + project +
                      ": line 7, \"  Elemnt: hero\", is not understood in the files section."},
        {elsewhere, "Error: Unable to use the project " + elsewhere + ": its folder " +
                        (dir / "nodir").string() + " does not exist."},
    };
    for (const Case& c : cases) {
        TestHost().boxes.clear();
        StartDesktopSession({c.project});
        EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{c.box}) << c.project;
        EXPECT_TRUE(ProjectPath.empty()) << c.project;
        EXPECT_EQ(Project.count(), 0) << c.project;
        EXPECT_TRUE(Window().windowTitle().endsWith("(new project)")) << c.project;

        // Closing asks where to save the new project; cancelled, nothing is written.
        TestHost().saveDialogAnswers = {""};
        EXPECT_FALSE(Window().close()) << c.project;
        EXPECT_EQ(dir.Read("game.kpj"), damaged) << c.project;
        EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"game.kpj"}) << c.project;
        window.reset();
    }
}
