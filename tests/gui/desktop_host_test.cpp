// The desktop host's own rules: which files it hands to the desktop's handlers, the file
// dialogs' filter text, where its trash is and where its notices go.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "gui/desktop_host.h"
#include "gui/dialog_test_support.h"
#include "gui/engine_text.h"
#include "support/home_environment.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

// Each case puts a file on disk and asks SafeToOpen about its full path. The refused ones are a
// desktop launcher, a shell script and a program without any extension, so a check of the
// extension alone could not pass.
TEST(DesktopHost, LaunchersAndProgramsAreNeverHandedToTheDesktop) {
    DialogTestApp();
    ScratchFolder dir;
    std::filesystem::copy_file("/bin/true", dir / "tool");
    struct Case {
        const char* name;
        std::string bytes;
        bool open;
    } cases[] = {
        {"hero.map.c", "const unsigned short hero_map[1][1]={{0}};\n", true},
        {"hero.png", "\x89PNG\r\n\x1a\n", true},
        {"lisezmoi.htm", "<html><body>notes</body></html>\n", true},
        {"level.map.spt", "# statements\n", true},
        {"run.desktop", "[Desktop Entry]\nType=Application\nExec=rm -rf ~\n", false},
        {"build.sh", "#!/bin/sh\necho hi\n", false},
        {"tool", "", false},  // an ELF program, whatever its name
    };
    for (const Case& c : cases) {
        // Empty bytes mark a file that is already there: writing "tool" would replace the program
        // copied above with an empty file.
        if (!c.bytes.empty()) {
            dir.Write(c.name, c.bytes);
        }
        EXPECT_EQ(SafeToOpen(FromPath((dir / c.name).string())), c.open) << c.name;
    }
    DesktopHost host;
    // This relies on the loop having written run.desktop, so the refusal is about the kind of file
    // and not about a missing one.
    EXPECT_FALSE(host.OpenDocument((dir / "run.desktop").string()));
}

TEST(DesktopHost, FilterTextListsEachDescriptionWithItsPatterns) {
    FileDialogSpec dialog;
    dialog.filters = {{"Tessellatrix project files *.kpj", "*.kpj"},
                      {"Image files (.bmp, .png, .jpg, .gif, .tif)", "*.bmp;*.png;*.jpg"}};
    // The patterns of one filter are split by semicolons in the request and by spaces inside Qt's
    // brackets, while a double semicolon separates whole filters.
    EXPECT_EQ(QtFilterText(dialog).toStdString(),
              "Tessellatrix project files *.kpj (*.kpj);;"
              "Image files (.bmp, .png, .jpg, .gif, .tif) (*.bmp *.png *.jpg)");
    // Choosing an existing image or C file is the usual answer; replacing a project is asked.
    EXPECT_TRUE(AsksBeforeReplacing(dialog));
    // With the project filter gone only the image filter is left, and the answer turns from asking
    // to not asking.
    dialog.filters.erase(dialog.filters.begin());
    EXPECT_FALSE(AsksBeforeReplacing(dialog));
}

TEST(DesktopHost, TextIsDrawnInItsColourInsideTheClipKeepingAlpha) {
    DialogTestApp();
    DesktopHost host;
    constexpr int kWidth = 64, kHeight = 24;
    // One known value fills the surface, so a pixel that differs from it was drawn. Its top byte
    // 0x80 is the alpha that must survive: text colour 0x00FF0000 has to arrive as 0x80FF0000.
    std::vector<uint32_t> pixels(kWidth * kHeight, 0x80123456u);
    TextSurface surface;
    surface.pixels = pixels.data();
    surface.stride = kWidth;
    surface.rows = kHeight;
    surface.clipWidth = 40;  // the right part of the surface is outside the clip
    surface.clipHeight = kHeight;
    int32_t width = host.TextWidth("WWWWWWWWWW");
    // The text must be wider than the 40 columns of the clip. A shorter one would stay inside by
    // itself and the clip check in the loop would prove nothing.
    ASSERT_GT(width, 40);
    host.DrawText(surface, 2, 2, "WWWWWWWWWW", 0x00FF0000u);
    int ink = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t pixel = surface.Row(y)[x];
            if (pixel == 0x80123456u) {
                continue;
            }
            ++ink;
            EXPECT_EQ(pixel, 0x80FF0000u) << x << "," << y;  // the colour, the alpha kept
            EXPECT_LT(x, 40) << "outside the clip";
            EXPECT_GE(x, 2);
        }
    }
    // The checks in the loop run on drawn pixels alone, so they would pass on an untouched
    // surface. This count makes sure there was ink to check.
    EXPECT_GT(ink, 20);
    EXPECT_EQ(host.TextWidth(""), 0);
}

TEST(DesktopHost, DeleteToTrashUsesTheHomeTrashAndLeavesNoTrashFoldersInTheProject) {
    DialogTestApp();
    namespace fs = std::filesystem;
    ScratchFolder dir;
    fs::create_directory(dir / "home");  // no ~/.local/share in it
    dir.Write("project/hero.til.c", "tiles");
    dir.Write("project/hero.pal.c", "colours");
    // The current folder is the project subfolder, not the scratch folder itself, so the bare file
    // names resolve there and the home folder lies outside the folder that must end up empty.
    fs::current_path(dir / "project");
    DesktopHost host;
    const fs::path trash = dir / "home/.local/share/Trash";
    {
        HomeEnvironment environment((dir / "home").string(), std::nullopt);
        ASSERT_TRUE(host.MoveToTrash("hero.til.c"));
    }
    {
        // A relative data folder is no place for a trash: the home one serves.
        HomeEnvironment environment((dir / "home").string(), "data");
        ASSERT_TRUE(host.MoveToTrash("hero.pal.c"));
    }
    // Emptiness covers more than the two moved files: a trash made under the relative name "data"
    // would have appeared here, in the current folder.
    EXPECT_TRUE(fs::is_empty(dir / "project"));
    EXPECT_EQ(dir.Read("home/.local/share/Trash/files/hero.til.c"), "tiles");
    EXPECT_EQ(dir.Read("home/.local/share/Trash/files/hero.pal.c"), "colours");
    // A freedesktop trash keeps the content under files/ and a matching .trashinfo record under
    // info/, so both halves are checked.
    EXPECT_TRUE(fs::exists(trash / "info/hero.til.c.trashinfo"));
    EXPECT_TRUE(fs::exists(trash / "info/hero.pal.c.trashinfo"));
}

TEST(DesktopHost, WithoutATrashItAsksBeforeDeletingForGood) {
    DialogTestApp();
    namespace fs = std::filesystem;
    ScratchFolder dir;
    dir.Enter();
    dir.Write("hero.til.c", "tiles");
    dir.Write("home", "");  // a file: no trash can be made below it
    HomeEnvironment environment((dir / "home").string(), std::nullopt);
    DesktopHost host;
    TestHost().answers = {MsgAnswer::No};
    // A refusal returns false and leaves the file and its content as they were, which lets the
    // same call be repeated below with the answer Yes.
    EXPECT_FALSE(host.MoveToTrash("hero.til.c"));
    EXPECT_EQ(dir.Read("hero.til.c"), "tiles");
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].defaultButton, 1);
    EXPECT_NE(TestHost().boxes[0].text.find("Do you want to delete the file for good?"),
              std::string::npos);
    TestHost().answers = {MsgAnswer::Yes};
    EXPECT_TRUE(host.MoveToTrash("hero.til.c"));
    EXPECT_FALSE(fs::exists(dir / "hero.til.c"));
    // files and info are the two halves of a trash folder. Neither may be left in the current
    // folder by the failed attempt to find a trash.
    EXPECT_FALSE(fs::exists(dir / "files"));
    EXPECT_FALSE(fs::exists(dir / "info"));
}

TEST(DesktopHost, NoticesGoToTheirSink) {
    DialogTestApp();
    DesktopHost host;
    host.Notice("C name of hero-1: hero_1");  // no sink yet: dropped
    std::vector<std::string> said;
    host.SetNoticeSink([&said](const std::string& text) { said.push_back(text); });
    host.Notice("C name of hero-2: hero_2");
    // Just the second text arrives: the first one was not kept back and delivered once a sink was
    // set.
    EXPECT_EQ(said, std::vector<std::string>{"C name of hero-2: hero_2"});
}
