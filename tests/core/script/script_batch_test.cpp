// Statements given on the command line, run by the script batch as the program runs them.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "base/settings.h"
#include "project/project_path.h"
#include "script/script_runner.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

TEST(ScriptBatch, StatementsChangeSettingsAndErrorsFailTheBatch) {
    ScratchFolder folder;
    SetProjectPath((folder / "p.kpj").string());
    EXPECT_EQ(RunBatch("  system.maxObjects 1; Editor.Timing = 20; convert.tilex 16"), 0);
    EXPECT_EQ(Settings.system.maxObjects, 3);
    EXPECT_EQ(Settings.editor.Timing, 20);
    EXPECT_EQ(Settings.convert.tilex, 16);
    EXPECT_TRUE(TestHost().boxes.empty());

    EXPECT_EQ(RunBatch("bogus.thing 3; system.maxObjects 600"), 1);
    EXPECT_EQ(Settings.system.maxObjects, 600);  // the script went on after the error
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{std::string(kScriptErrorTitle) +
                                        ": The identifier bogus doesn't exist."}));
}
