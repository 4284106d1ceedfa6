// The script batch of the real program: statements after the project name.
#include <gtest/gtest.h>

#include "cli/run_program.h"
#include "support/scratch_folder.h"

TEST(ScriptBatchProgram, ABadStatementIsReportedOnStderrAndFailsTheRun) {
    ScratchFolder folder;
    ProgramResult result = RunTessellatrix(
        {"p.kpj", "convert.shades 16; system.maxObjects 1; bogus.thing 3"}, folder.path());
    EXPECT_EQ(result.status, 1);
    // The console shows boxes as "Title: text" in UTF-8.
    EXPECT_NE(result.err.find("Erreur d'ex\xC3\xA9"
                              "cution du script: The identifier bogus doesn't exist."),
              std::string::npos)
        << result.err;

    ProgramResult clean = RunTessellatrix({"p.kpj", "system.maxObjects 1"}, folder.path());
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
}

// What was typed in UTF-8 comes back as it was typed, beside the program's own accented texts.
TEST(ScriptBatchProgram, TypedUtf8IsEchoedUnchanged) {
    ScratchFolder folder;
    const std::string quoted = "\xE2\x80\x9Chero\xE2\x80\x9D";  // “hero”
    ProgramResult command = RunTessellatrix({"p.kpj", "-tset src=" + quoted}, folder.path());
    EXPECT_EQ(command.status, 1);
    EXPECT_EQ(command.err, "Error: Conversion stopped: no image file " + quoted + ".bmp, " +
                               quoted + ".png, " + quoted + ".jpg, " + quoted + ".gif or " +
                               quoted + ".tif.\n");
    ProgramResult statement = RunTessellatrix(
        {"p.kpj", "convert.mode \xE2\x80\x9Ctram\xC3\xA9\xE2\x80\x9D"}, folder.path());
    EXPECT_EQ(statement.status, 1);
    EXPECT_EQ(statement.err,
              "Erreur d'ex\xC3\xA9"
              "cution du script: The following color quantization method was not found: "
              "\xE2\x80\x9Ctram\xC3\xA9\xE2\x80\x9D\n");
}
