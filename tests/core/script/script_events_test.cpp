/*
 * Runs the script event functions against a real script file and checks their answers.
 * ProjectFolder writes script.spt into a scratch folder and enters it, so the functions can open
 * scripts by relative name. What a script did is seen through its probe statements, whose
 * arguments add up over a whole test, so one comparison at the end also proves the order of the
 * runs.
 */
#include "script/script_events.h"

#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/settings.h"
#include "script/script_state.h"
#include "script_probe.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
using Lines = std::vector<std::string>;

// A project folder whose global script is script.spt with the given text.
struct ProjectFolder {
    ScratchFolder folder;
    explicit ProjectFolder(const std::string& script) {
        folder.Enter();
        folder.Write("script.spt", script);
    }
};
}  // namespace

// The event answers true when the window must close. A script without the label, or no script at
// all, answers false.
TEST(ScriptEvents, StartClosesTheWindowWhenTheScriptQuitsOrReturnsZero) {
    struct Case {
        std::string script;
        bool close;
    } cases[] = {
        {"probe before\nonstart:\nprobe started\n", false},
        {"OnStart:\nquit\n", true},
        {"onstart:\nreturn 0\n", true},
        {"onstart:\nreturn 1\n", false},
        {"no label here\n", false},
    };
    for (const Case& c : cases) {
        ProjectFolder project(c.script);
        EXPECT_EQ(RunStartEvent(), c.close) << c.script;
    }
    // The run begins at the label: "probe before" stands above onstart and leaves no trace.
    EXPECT_EQ(ProbeArguments(), (Lines{"started"}));
    // With no script to run, the stop code 2 set below must not be taken for a fresh quit.
    Settings.project.Script = "missing.spt";
    ScriptState.stopCode = 2;  // left by an earlier run
    EXPECT_FALSE(RunStartEvent());
}

TEST(ScriptEvents, QuitIsRefusedByAZeroReturnOrAnOpenEditor) {
    {
        // A return without a value counts as zero here, so the quit is refused.
        ProjectFolder project("onquit:\nreturn\n");
        EXPECT_FALSE(RunQuitEvent());
    }
    {
        ProjectFolder project("onquit:\nprobe quitting\n");
        EXPECT_TRUE(RunQuitEvent());
        App.EditorOpenFlag = 1;
        EXPECT_FALSE(RunQuitEvent());
        EXPECT_EQ(ProbeArguments(), (Lines{"quitting"}));  // not run while the editor is open
    }
    // The editor flag is cleared as well, so that the missing script alone decides the answer.
    Settings.project.Script = "missing.spt";
    App.EditorOpenFlag = 0;
    EXPECT_TRUE(RunQuitEvent());
}

TEST(ScriptEvents, OpenRunsTheCompanionScriptThenTheLabel) {
    ProjectFolder project(
        "onopen level1:\nprobe opened\nreturn 1\n"
        "onopen boss:\nreturn 0\n"
        "onsave level1:\nprobe saved\n");
    project.folder.Write("maps/level1.map.spt", "probe companion\n");
    // The companion's name swaps the last extension: maps/level1.map.c gives maps/level1.map.spt.
    // "Level1" finds the label "onopen level1" whatever the case.
    EXPECT_TRUE(RunOpenEvent("Level1", "maps/level1.map.c"));
    EXPECT_FALSE(RunOpenEvent("Boss", "boss.map.c"));
    EXPECT_TRUE(RunOpenEvent("Other", "other.map.c"));
    RunSaveEvent("Level1");
    EXPECT_EQ(ProbeArguments(), (Lines{"companion", "opened", "saved"}));
}

TEST(ScriptEvents, ProceduresAreTheUnderscoreLabels) {
    ProjectFolder project(
        "_Build all:\n"
        "probe building\n"
        "end\n"
        "  _Clean Up:  # tidy\n"
        "probe cleaning\n"
        "plain label:\n"
        "_not ; a label:\n"
        "_Last:");
    std::vector<ProcedureEntry> entries = FillProceduresMenu("script.spt");
    // Blanks before a label and a comment behind it do not count. Left out are the label without
    // an underscore, the one with a semicolon, and _Last:, which ends the text without a line
    // break.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Build all");
    EXPECT_EQ(entries[0].commandId, 16384);
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_EQ(entries[1].text, "Clean Up");
    EXPECT_EQ(entries[1].commandId, 16385);

    RunProcedure(entries[0].text);
    RunProcedure(entries[1].text);
    EXPECT_EQ(ProbeArguments(), (Lines{"building", "cleaning"}));
}

TEST(ScriptEvents, ProceduresMenuNotes) {
    ProjectFolder project("probe nothing\nlabel:\n");
    struct Case {
        std::string file;
        std::string note;
    } cases[] = {
        {"", "(No script specified)"},
        {"missing.spt", "(No script)"},
        {"script.spt", "(None)"},
    };
    for (const Case& c : cases) {
        std::vector<ProcedureEntry> entries = FillProceduresMenu(c.file);
        // A menu with no procedures still gets one entry, a disabled note that tells the three
        // reasons apart.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].text, c.note);
        EXPECT_FALSE(entries[0].enabled);
    }
}

TEST(ScriptEvents, PromptRunsItsLastLineAndEndsOnFin) {
    RunScriptPrompt("probe 1\r\nProbe 2");
    EXPECT_EQ(ProbeArguments(), (Lines{"1", "2"}));
    EXPECT_EQ(ScriptState.stopCode, 1);
    EXPECT_EQ(ScriptPromptText, "probe 1\r\nProbe 2");
    EXPECT_TRUE(TestHost().boxes.empty());

    // 10005 blanks are cut to the 10000 characters the prompt keeps.
    RunScriptPrompt(std::string(10005, ' '));
    EXPECT_EQ(ScriptPromptText.size(), 10000u);
}
