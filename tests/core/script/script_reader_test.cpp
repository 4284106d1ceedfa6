/*
 * Checks how script text becomes statements: lines are read from a file or cut from memory,
 * prepared, split into a path, an index and arguments, and handed to a handler. Some tests call
 * the preparing and label functions directly, and the others run whole texts and look at the probe
 * calls and message boxes. Files and memory differ in what ends a statement: in a file it is the
 * line break, in memory the semicolon.
 */
#include "script/script_reader.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"
#include "script/script_state.h"
#include "script_probe.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// The value has to be recorded from inside the run, because it is 1 again once the run has ended.
void RecordMessages(const char*) {
    ProbeCalls().push_back({"messages " + std::to_string(Settings.messages), 0});
}
const ScriptRegistration kRecordMessages({HandlerProperty("recordmessages", RecordMessages)});

// Runs text as the lines of a script file.
void RunAsFile(const std::string& text) {
    ScriptFile file("test.spt", text);
    RunScript(&file);
}
}  // namespace

// Text between quotes or asterisks keeps its case, and a # or ; inside it starts no comment.
// Blanks are cut only together with a comment: "x = 3  \t # Comment" becomes "x = 3", but "x = 3
// " keeps its blanks.
TEST(ScriptReader, PrepareFoldsOutsideQuotesCutsCommentsAndFindsLabels) {
    struct Case {
        std::string raw;
        std::string prepared;
        bool label;
    } cases[] = {
        {"Maps[2].Grid = 16 16\n", "maps[2].grid = 16 16", false},
        {"MsgBox \"Hello World\"\n", "msgbox \"Hello World\"", false},
        {"x = 3  \t # Comment\n", "x = 3", false},
        {"x = 3; y = 4\n", "x = 3", false},
        {"   # only a comment\n", "", false},
        {"   \n", "   ", false},
        {"x = 3   \n", "x = 3   ", false},  // trailing blanks without a comment stay
        {"A = 'X#Y' # c\n", "a = 'X#Y'", false},
        {"A = \"Q\\\"#\" # c\n", "a = \"Q\\\"#\"", false},  // an escaped quote does not close
        {"A = *B;C* ;D\n", "a = *B;C*", false},
        {"T \"Open # never closed\n", "t \"Open # never closed", false},
        {"\xC9l\xE9ment \xC9\n", "\xC9l\xE9ment \xC9", false},  // only A to Z fold
        {"_Build All:\n", "_build all:", true},
        {"OnStart: # the start\n", "onstart:", true},
        {"NoLineBreak", "nolinebreak", false},
    };
    for (const Case& c : cases) {
        // PrepareStatement changes its argument in place, so it gets a copy and the case stays
        // whole for the messages.
        std::string statement = c.raw;
        EXPECT_EQ(PrepareStatement(statement), c.label) << c.raw;
        EXPECT_EQ(statement, c.prepared) << c.raw;
    }
}

// The second argument is the name in lower case, without underscore or colon. The colon must be
// the last character, so even one blank after it makes the line no label.
TEST(ScriptReader, LabelLinesMayHaveBlanksAndOneUnderscore) {
    EXPECT_TRUE(IsLabelLine("  _build all:", "build all"));
    EXPECT_TRUE(IsLabelLine("skip:", "skip"));
    EXPECT_TRUE(IsLabelLine("\tonopen level1:", "onopen level1"));
    EXPECT_FALSE(IsLabelLine("__skip:", "skip"));
    EXPECT_FALSE(IsLabelLine("skip: ", "skip"));
    EXPECT_FALSE(IsLabelLine("skip", "skip"));
    EXPECT_FALSE(IsLabelLine("skipper:", "skip"));
}

// The index may stand after any part of the path, and the last one written counts: [5][2] gives 2.
// Handlers receive it less 1, so [2] arrives as 1.
TEST(ScriptReader, PathSpellingsSplitAlike) {
    for (const char* statement : {"ProbeObject[2].Call = 16 16", "probeobject[2] call 16 16",
                                  "PROBEOBJECT [2] . CALL=16 16", "probeobject.call[2] 16 16",
                                  "probeobject[5][2].call 16 16"}) {
        ClearProbe();
        RunScript(nullptr, std::nullopt, statement);
        ASSERT_EQ(ProbeCalls().size(), 1u) << statement;
        EXPECT_EQ(ProbeCalls()[0], (ProbeCall{"16 16", 1})) << statement;
    }
    RunScript(nullptr, std::nullopt, "probeobject.call x");
    EXPECT_EQ(ProbeCalls().back(), (ProbeCall{"x", 0}));
    RunScript(nullptr, std::nullopt, "probe[0] x");
    // Without an index a handler gets 0, but [0] arrives as -1, so a handler that uses it as a
    // position has to check it.
    EXPECT_EQ(ProbeCalls().back(), (ProbeCall{"x", -1}));
    EXPECT_TRUE(TestHost().boxes.empty());
}

// Blank lines and comment lines pass without a message. The third probe has no line break after it
// and is not run.
TEST(ScriptReader, FileLinesRunUntilALastLineWithoutBreak) {
    ScratchFolder folder;
    folder.Write("lines.spt", "probe 1\r\n\r\n  # comment\r\n\t\nprobe 2 # two\nprobe 3");
    EXPECT_EQ(RunScriptFile((folder / "lines.spt").string(), std::nullopt), 1);
    EXPECT_EQ(ProbeArguments(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ScriptReader, LongLinesAreReadInPiecesOf999Characters) {
    // "probe " takes 6 characters, so 993 of the 995 letters fit into the first piece of 999.
    std::string arguments(995, 'a');
    std::string piece = "probe " + arguments;  // 1001 characters
    RunAsFile(piece + "\nprobe end\n");
    // The first piece holds 999 characters; the next two ("aa") are a statement of their own.
    ASSERT_EQ(ProbeArguments().size(), 2u);
    EXPECT_EQ(ProbeArguments()[0], std::string(993, 'a'));
    EXPECT_EQ(ProbeArguments()[1], "end");
    ASSERT_EQ(TestHost().BoxLines().size(), 1u);
    EXPECT_EQ(TestHost().BoxLines()[0],
              std::string(kScriptErrorTitle) + ": The identifier aa doesn't exist.");
}

TEST(ScriptReader, MemoryStatementsEndAtEverySemicolon) {
    RunScript(nullptr, std::nullopt, "probe 'a;b' ;probe c;;probe d");
    // The semicolon inside the literal still ends the first statement, which then ends inside
    // its literal; "b'" becomes an identifier of its own.
    EXPECT_EQ(ProbeArguments(), (std::vector<std::string>{"'a", "c", "d"}));
    // The empty statement between the two semicolons is not reported, so this is the only box.
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].text, "The identifier b' doesn't exist.");
}

// The search starts below the goto and never turns back, so a goto cannot make a loop within a
// file. If the label is not found, the rest is skipped without running.
TEST(ScriptReader, LabelSearchOnlyLooksForward) {
    // "goto Later" finds "  _LATER:" because case, blanks in front and one underscore are ignored.
    RunAsFile(
        "probe 1\n"
        "goto Later\n"
        "probe skipped\n"
        "  _LATER:\n"
        "probe 2\n"
        "goto probe\n"  // no label line "probe:" follows: the rest is skipped
        "probe 3\n");
    EXPECT_EQ(ProbeArguments(), (std::vector<std::string>{"1", "2"}));

    ClearProbe();
    RunAsFile("top:\nprobe once\ngoto top\nprobe never\n");
    EXPECT_EQ(ProbeArguments(), (std::vector<std::string>{"once"}));

    ClearProbe();
    ScriptFile file("test.spt", "probe before\nstart here:\nprobe after\n");
    // A start label uses the same search from the top of the file, so the statements above it are
    // skipped.
    RunScript(&file, "Start Here");
    EXPECT_EQ(ProbeArguments(), (std::vector<std::string>{"after"}));
}

// The callbacks and the statements write into the same list, so the test sees their order. Tree
// reactions go off before the first statement, and at the end they come back before the window is
// shown.
TEST(ScriptReader, RunsSetMessagesOffWhileRunningAndOnAtTheEnd) {
    ScriptWindows.setMainWindowVisible = [](bool visible) {
        ProbeCalls().push_back({visible ? "shown" : "hidden", 0});
    };
    ScriptWindows.setTreeReactions = [](bool enabled) {
        ProbeCalls().push_back({enabled ? "tree on" : "tree off", 0});
    };
    // Set to 1 so that the recorded 0 can only come from the run itself.
    Settings.messages = 1;
    RunScript(nullptr, std::nullopt, "recordmessages;visible 0");
    EXPECT_EQ(ProbeArguments(),
              (std::vector<std::string>{"tree off", "messages 0", "hidden", "tree on", "shown"}));
    EXPECT_EQ(Settings.messages, 1);
}
