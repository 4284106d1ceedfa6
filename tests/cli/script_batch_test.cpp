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
