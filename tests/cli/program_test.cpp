// The real program, run as a user runs it.
#include <gtest/gtest.h>

#include "cli/run_program.h"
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
