// The project file as the real program reads and writes it at the end of a batch.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "support/scratch_folder.h"

TEST(ProjectFileProgram, ScriptBatchSavesTheSettingsItChanged) {
    ScratchFolder folder;
    ProgramResult result =
        RunTessellatrix({"p.kpj", "convert.shades 16; gba.align 4"}, folder.path());
    EXPECT_EQ(result.status, 0) << result.err;
    std::string saved = folder.Read("p.kpj");
    EXPECT_EQ(saved.rfind("#Fichier de projet Tessellatrix\r\n", 0), 0u);
    EXPECT_NE(saved.find("\r\n  convert.shades = 16\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\n  GBA.align = 4\r\n"), std::string::npos) << saved;

    // The next run reads them back and writes the same file.
    ProgramResult again = RunTessellatrix({"p.kpj", "messages 0"}, folder.path());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(folder.Read("p.kpj"), saved);
}

// A run that changes nothing in the project leaves its file alone (the same file, not a copy of
// the same bytes: make and an open window see no change); one that changes it replaces it.
TEST(ProjectFileProgram, ARunThatChangesNothingLeavesTheFileAlone) {
    ScratchFolder folder;
    ASSERT_EQ(RunTessellatrix({"p.kpj", "convert.shades 16"}, folder.path()).status, 0);
    const std::string saved = folder.Read("p.kpj");
    struct stat before {};
    ASSERT_EQ(stat((folder / "p.kpj").c_str(), &before), 0);

    ProgramResult same = RunTessellatrix({"p.kpj", "convert.shades 16"}, folder.path());
    EXPECT_EQ(same.status, 0) << same.err;
    struct stat after {};
    ASSERT_EQ(stat((folder / "p.kpj").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(folder.Read("p.kpj"), saved);

    ProgramResult changed = RunTessellatrix({"p.kpj", "convert.shades 8"}, folder.path());
    EXPECT_EQ(changed.status, 0) << changed.err;
    ASSERT_EQ(stat((folder / "p.kpj").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_NE(folder.Read("p.kpj").find("\r\n  convert.shades = 8\r\n"), std::string::npos);
}

TEST(ProjectFileProgram, AProjectThatCannotBeReadIsNotSavedOver) {
    ScratchFolder folder;
    const std::string other = "#Fichier de projet Autre\r\nsomething precious\r\n";
    folder.Write("p.kpj", other);
    ProgramResult result = RunTessellatrix({"p.kpj", "gba.align 4"}, folder.path());
    EXPECT_EQ(result.status, 1);
    // Left exactly as it was, and without a backup copy, since nothing replaces it.
    EXPECT_EQ(Snapshot(folder.path()), (std::map<std::string, std::string>{{"p.kpj", other}}));
    EXPECT_NE(result.err.find("None of the built-in filters can load the project file."),
              std::string::npos)
        << result.err;
}

// The GBA bits emulation turned off by a script is written to the project and stays off through
// later runs; a project that never set it writes no line for it.
TEST(ProjectFileProgram, GbaBitsEmulationTurnedOffStaysOffAndUnsetWritesNothing) {
    ScratchFolder folder;
    ProgramResult untouched = RunTessellatrix({"p.kpj", "convert.shades 16"}, folder.path());
    EXPECT_EQ(untouched.status, 0) << untouched.err;
    EXPECT_EQ(folder.Read("p.kpj").find("system.emulGBA"), std::string::npos);

    ProgramResult off = RunTessellatrix({"p.kpj", "system.emulGBA false"}, folder.path());
    EXPECT_EQ(off.status, 0) << off.err;
    const std::string saved = folder.Read("p.kpj");
    EXPECT_NE(saved.find("\r\n  system.emulGBA = false\r\n"), std::string::npos) << saved;
    ProgramResult again = RunTessellatrix({"p.kpj", "messages 0"}, folder.path());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(folder.Read("p.kpj"), saved);
}
