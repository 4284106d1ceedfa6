// The real program, run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

TEST(Program, HelpAndVersion) {
    ProgramResult help = RunTessellatrix({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: tessellatrix"), std::string::npos);
    ProgramResult version = RunTessellatrix({"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so 0 means the output
    // begins with the name.
    EXPECT_EQ(version.out.rfind("tessellatrix ", 0), 0u);
}

TEST(Program, BatchModesDoNotLoadQt) {
    ScratchFolder folder;
    // LD_DEBUG=libs makes the dynamic loader write its library searches to stderr, so a Qt library
    // loaded at startup or later would be named there.
    ProgramResult result =
        RunTessellatrix({"p.kpj", "convert.shades 16"}, folder.path(), {"LD_DEBUG=libs"});
    EXPECT_EQ(result.err.find("libQt6"), std::string::npos);
}

// The imaging libraries are opened when an image of their kind is read: a statement loads none,
// a PNG conversion libpng alone.
TEST(Program, BatchRunsLoadOnlyTheImageLibrariesTheyUse) {
    ScratchFolder folder;
    WritePng(folder / "hero.png", 16, 8, [](int x, int) { return Rgb(x * 16, 0, 255 - x * 16); });
    ProgramResult statement =
        RunTessellatrix({"p.kpj", "convert.shades 16"}, folder.path(), {"LD_DEBUG=libs"});
    ASSERT_EQ(statement.status, 0) << statement.err;
    ProgramResult conversion =
        RunTessellatrix({"p.kpj", "-tset src=hero +16c col=16"}, folder.path(), {"LD_DEBUG=libs"});
    ASSERT_EQ(conversion.status, 0) << conversion.err;
    for (const char* library : {"libpng", "libjpeg", "libgif", "libtiff"}) {
        EXPECT_EQ(statement.err.find(library), std::string::npos) << library;
    }
    EXPECT_NE(conversion.err.find("libpng16.so"), std::string::npos);
    for (const char* library : {"libjpeg", "libgif", "libtiff"}) {
        EXPECT_EQ(conversion.err.find(library), std::string::npos) << library;
    }
}

// The desktop module is looked for from the program's folder: a lib/tessellatrix/ beside the
// current folder is never loaded. (An unknown platform plugin makes Qt stop once the real module
// has started.)
TEST(Program, TheDesktopModuleNeverComesFromTheCurrentFolder) {
    if (!TESSELLATRIX_HAVE_GUI) {
        GTEST_SKIP() << "built without the desktop module";
    }
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "lib/tessellatrix");
    std::filesystem::create_directories(folder / "work");
    folder.Write("lib/tessellatrix/libtessellatrix_gui.so", "not a library");
    ProgramResult result = RunTessellatrix({"p.kpj"}, folder / "work",
                                           {"QT_QPA_PLATFORM=tessellatrix-no-such-platform"});
    EXPECT_EQ(result.err.find("cannot load the desktop module"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("tessellatrix-no-such-platform"), std::string::npos) << result.err;
}

TEST(Program, NoDisplayForTheDesktopSaysSoInOneLine) {
    ScratchFolder folder;
    // The empty values replace the inherited ones, so the outcome is the same on a machine with a
    // running desktop.
    ProgramResult result = RunTessellatrix({"p.kpj"}, folder.path(),
                                           {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tessellatrix: no display for the desktop editor (DISPLAY is not set); give "
              "conversion commands or statements to run without it\n");
}
