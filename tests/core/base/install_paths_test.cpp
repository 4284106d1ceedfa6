/*
 * Builds small install trees in scratch folders and checks where the desktop module, the manual
 * and the splash picture are found, starting from the program's bin folder. The searches return a
 * full path, or an empty string when no known place has the file.
 */
#include "base/install_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_folder.h"

namespace fs = std::filesystem;

// A build keeps everything beside the program; an installed copy finds it under its prefix; a
// file beside the program wins over the installed one.
TEST(InstallPaths, BesideTheProgramThenUnderThePrefix) {
    // In the third row the module and the picture lie one folder too high, in lib and share
    // themselves, so they are not found.
    struct Case {
        std::vector<std::string> files;  // under the scratch folder
        std::string module, help, splash;
    } cases[] = {
        {{"bin/libtessellatrix_gui.so", "bin/help.html", "bin/vellumix.png"},
         "bin/libtessellatrix_gui.so",
         "bin/help.html",
         "bin/vellumix.png"},
        {{"lib/tessellatrix/libtessellatrix_gui.so", "share/doc/tessellatrix/help.html",
          "share/tessellatrix/vellumix.png"},
         "lib/tessellatrix/libtessellatrix_gui.so",
         "share/doc/tessellatrix/help.html",
         "share/tessellatrix/vellumix.png"},
        {{"bin/help.html", "share/doc/tessellatrix/help.html", "lib/libtessellatrix_gui.so",
          "share/vellumix.png"},
         "",
         "bin/help.html",
         ""},
        {{}, "", "", ""},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        // Some rows put nothing in bin, yet the search starts there, so it must exist.
        fs::create_directories(folder / "bin");
        for (const std::string& file : c.files) {
            fs::create_directories((folder / file).parent_path());
            folder.Write(file, "x");
        }
        auto expected = [&folder](const std::string& file) {
            // Empty means "not found" and must stay empty; joined to the folder it would become a
            // path.
            return file.empty() ? std::string() : (folder / file).string();
        };
        std::string bin = (folder / "bin").string();
        EXPECT_EQ(FindDesktopModule(bin), expected(c.module)) << c.module;
        EXPECT_EQ(FindProgramFile(bin, "help.html", "doc/tessellatrix"), expected(c.help))
            << c.help;
        EXPECT_EQ(FindProgramFile(bin, "vellumix.png", "tessellatrix"), expected(c.splash))
            << c.splash;
    }
}
