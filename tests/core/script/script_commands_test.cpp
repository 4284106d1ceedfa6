/*
 * Runs scripts through RunScript and RunScriptFile and judges each command by what it leaves
 * behind: the recorded probe calls, the message boxes of the test host, and the stop code, return
 * value and nesting depth in ScriptState. Answers to message boxes are queued on the host before
 * the run that will ask for them. The probe list and the boxes go on growing from run to run, so a
 * test that runs several scripts clears the probe between them, and also the boxes where it checks
 * them for each run.
 */
#include "script/script_commands.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"
#include "script/script_state.h"
#include "script_probe.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// Reads the line after its statement from the file being run, as format definitions do.
void TakeLine(const char*) {
    // The text keeps its line break, so reading "Data Line" records "line Data Line\n".
    std::string line;
    // The read moves the position of the file being run, so the run goes on after the line taken
    // here. Without a current file there is no line to take, and nothing is recorded.
    if (ScriptState.currentFile && ScriptState.currentFile->ReadLine(line, 999)) {
        ProbeCalls().push_back({"line " + line, 0});
    }
}
// An object at namespace scope, so takeline is registered before the first test runs.
const ScriptRegistration kTakeLine({HandlerProperty("takeline", TakeLine)});

using Lines = std::vector<std::string>;

// Statements are separated by line breaks here, because in a file a semicolon outside quotes
// starts a comment. The text must end with a line break, or its last line is not run.
void RunAsFile(const std::string& text) {
    ScriptFile file("test.spt", text);
    RunScript(&file);
}

// Builds a line as BoxLines gives it for an error: the title, a colon and a blank, then the text.
std::string ScriptError(const std::string& text) {
    return std::string(kScriptErrorTitle) + ": " + text;
}
}  // namespace

// Ok goes on with the next statement, while Cancel jumps to the label after "else goto", or ends
// the run if there is none. The label is found whether the jump is written in English or as SINON
// GOTO.
TEST(ScriptCommands, MsgBoxJumpsOnCancel) {
    struct Case {
        std::string msgbox;
        MsgAnswer answer;
        Lines ran;
    } cases[] = {
        {"msgbox \"Hello World\", \"Asking\" else goto skip", MsgAnswer::Ok, {"ok", "after"}},
        {"msgbox \"Hello World\", \"Asking\" else goto skip", MsgAnswer::Cancel, {"after"}},
        {"MsgBox 'Hello World','Asking'  SINON GOTO skip", MsgAnswer::Cancel, {"after"}},
        {"msgbox \"Hello World\" \"Asking\"", MsgAnswer::Cancel, {}},  // no label: the run ends
    };
    for (const Case& c : cases) {
        ClearProbe();
        TestHost().boxes.clear();
        // Each case opens exactly one box, so one queued answer is enough.
        TestHost().answers = {c.answer};
        RunAsFile(c.msgbox + "\nprobe ok\nskip:\nprobe after\n");
        EXPECT_EQ(ProbeArguments(), c.ran) << c.msgbox;
        ASSERT_EQ(TestHost().boxes.size(), 1u);
        const MessageBoxSpec& box = TestHost().boxes[0];
        EXPECT_EQ(box.title, "Asking");
        EXPECT_EQ(box.text, "Hello World");
        EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
        EXPECT_EQ(box.icon, MsgIcon::Information);
        // An empty list marks the case without a label, where Cancel ends the run with stop code
        // 1. A jump to a label is not a stop and leaves 0.
        EXPECT_EQ(ScriptState.stopCode, c.ran.empty() ? 1 : 0);
    }
}

// Without arguments msgbox shows a fixed text and title but still asks, so its answer decides
// whether the run goes on.
TEST(ScriptCommands, BareMsgBoxIsABreakpoint) {
    TestHost().answers = {MsgAnswer::Ok, MsgAnswer::Cancel};
    // The first box gets Ok, so probe 1 runs; the second gets Cancel and has no label, so probe 2
    // does not. Of the two texts that follow 'a', the last one becomes the title.
    RunAsFile("msgbox\nprobe 1\nmsgbox 'a', 'first', 'Last'\nprobe 2\n");
    EXPECT_EQ(ProbeArguments(), (Lines{"1"}));
    EXPECT_EQ(
        TestHost().BoxLines(),
        (Lines{"User message: Breakpoint defined here (MsgBox without argument).", "Last: a"}));
}

// Stop code 1 ends the run and 2 is kept for quit, so that a caller can tell them apart. The
// return value is 1 unless return sets it: "return 7" gives 7, and the same statement without a
// number gives 0.
TEST(ScriptCommands, EndReturnAndQuitStopTheRun) {
    struct Case {
        std::string statement;
        int32_t stopCode;
        int32_t returnValue;
    } cases[] = {
        {"end", 1, 1},    {"Fin", 1, 1},  {"return 7", 1, 7},
        {"retour", 1, 0}, {"quit", 2, 1}, {"quitte", 2, 1},
    };
    for (const Case& c : cases) {
        ClearProbe();
        RunScript(nullptr, std::nullopt, "probe 1;" + c.statement + ";probe 2");
        EXPECT_EQ(ProbeArguments(), (Lines{"1"})) << c.statement;
        EXPECT_EQ(ScriptState.stopCode, c.stopCode) << c.statement;
        EXPECT_EQ(ScriptState.returnValue, c.returnValue) << c.statement;
    }
}

// An included file is part of the run that includes it: end, return or quit inside it also stops
// the outer file. A label search that reaches the end of the included file goes on in the outer
// one.
TEST(ScriptCommands, IncludedFilesShareTheStopAndTheLabelSearch) {
    ScratchFolder folder;
    // The scripts name their files without a folder, so the scratch folder has to be entered
    // first.
    folder.Enter();
    folder.Write("ends.spt", "probe inner\nend\nprobe not reached\n");
    folder.Write("returns.spt", "return 0\n");
    folder.Write("plain.spt", "probe inner\r\n");
    folder.Write("jumps.spt", "goto outside\nprobe skipped inside\n");
    folder.Write("quits.spt", "quit\n");
    struct Case {
        std::string script;
        Lines ran;
        int32_t stopCode;
        int32_t returnValue;
    } cases[] = {
        {"probe 1\ninclude \"ends.spt\"\nprobe 2\n", {"1", "inner"}, 1, 1},
        {"probe 1\ninclude 'returns.spt'\nprobe 2\n", {"1"}, 1, 0},
        {"probe 1\ninclude *plain.spt*\nprobe 2\n", {"1", "inner", "2"}, 0, 1},
        {"inclure \"jumps.spt\"\nprobe skipped\noutside:\nprobe 2\n", {"2"}, 0, 1},
        {"include \"quits.spt\"\nprobe 2\n", {}, 2, 1},
    };
    // In the fourth case jumps.spt has no line "outside:", so the search passes its last line,
    // skips "probe skipped" in the outer file and runs only probe 2. The stop code stays 0 because
    // no statement ended the run.
    for (const Case& c : cases) {
        ClearProbe();
        RunAsFile(c.script);
        EXPECT_EQ(ProbeArguments(), c.ran) << c.script;
        EXPECT_EQ(ScriptState.stopCode, c.stopCode) << c.script;
        EXPECT_EQ(ScriptState.returnValue, c.returnValue) << c.script;
    }
    // A label missing from the included file is not an error in itself, so that case opens no box
    // either.
    EXPECT_TRUE(TestHost().boxes.empty());
}

// The outer file must be the current file again once the include is done. Otherwise takeline would
// not get the line that follows it in the outer script.
TEST(ScriptCommands, AfterAnIncludeTheOuterFileIsReadOn) {
    ScratchFolder folder;
    folder.Enter();
    folder.Write("inner.spt", "probe inner\n");
    RunAsFile("include 'inner.spt'\ntakeline\nData Line\nprobe after\n");
    EXPECT_EQ(ProbeArguments(), (Lines{"inner", "line Data Line\n", "after"}));
}

// With a label, do skips the statements before it, so probe a is not recorded. The label matches
// whatever its case, and a comma or a colon may stand before it.
TEST(ScriptCommands, DoRunsAFileFromALabel) {
    ScratchFolder folder;
    folder.Enter();
    folder.Write("other.spt", "probe a\nStart Here:\nprobe b\n");
    struct Case {
        std::string statement;
        Lines ran;
    } cases[] = {
        {"do \"other.spt\", \"Start Here\"", {"b"}},
        {"faire 'other.spt' : \"START HERE\"", {"b"}},
        {"do 'other.spt'", {"a", "b"}},
        {"do 'other.spt', 'Start Here'", {"a", "b"}},  // the label must be double-quoted
    };
    for (const Case& c : cases) {
        ClearProbe();
        RunScript(nullptr, std::nullopt, c.statement);
        EXPECT_EQ(ProbeArguments(), c.ran) << c.statement;
    }
    // The label in single quotes is passed over without a message, and the file runs from its
    // first line.
    EXPECT_TRUE(TestHost().boxes.empty());
}

// A file that cannot be found and a name without quotes give different messages, and include and
// do each have their own pair. None of the four ends the run, so the probe at the end is still
// reached.
TEST(ScriptCommands, IncludeAndDoReportFilesTheyCannotRun) {
    ScratchFolder folder;
    folder.Enter();
    RunScript(nullptr, std::nullopt,
              "include \"missing.spt\";include missing.spt;do 'Missing.spt', \"x\";do x;probe on");
    // A quoted name is reported with its case, as in Missing.spt.
    EXPECT_EQ(TestHost().BoxLines(),
              (Lines{ScriptError("Unable to include the specified file: missing.spt"),
                     ScriptError("Function: include\nFilename incorrectly defined (don't forget "
                                 "quote marks)"),
                     ScriptError("Unable to execute the specified file: Missing.spt"),
                     ScriptError("Function: Do\nFile name not defined correctly (don't forget "
                                 "quote marks)")}));
    for (const MessageBoxSpec& box : TestHost().boxes) {
        EXPECT_EQ(box.icon, MsgIcon::Error);
    }
    EXPECT_EQ(ProbeArguments(), (Lines{"on"}));
}

// Both files run themselves without end, so only the nesting limit stops them.
TEST(ScriptCommands, NestingStopsAt64Levels) {
    ScratchFolder folder;
    folder.Enter();
    folder.Write("self.spt", "probe x\ninclude \"self.spt\"\n");
    folder.Write("loop.spt", "probe y\ndo \"loop.spt\"\n");
    // The refused include is reported once, by the innermost run, and the outermost run still
    // returns 1.
    EXPECT_EQ(RunScriptFile("self.spt", std::nullopt), 1);
    // The outermost run of self.spt records one call and the 64 nested runs one each, which makes
    // 65.
    EXPECT_EQ(ProbeCalls().size(), 65u);
    EXPECT_EQ(TestHost().BoxLines(),
              (Lines{ScriptError("Unable to include the specified file: self.spt")}));

    ClearProbe();
    TestHost().boxes.clear();
    RunScript(nullptr, std::nullopt, "do \"loop.spt\"");
    // Here the outermost run is the text in memory, which has no probe of its own, so only the 64
    // nested runs are counted.
    EXPECT_EQ(ProbeCalls().size(), 64u);
    EXPECT_EQ(TestHost().BoxLines(),
              (Lines{ScriptError("Unable to execute the specified file: loop.spt")}));
    // Each level has to give back its depth when it ends, also after a refusal, or later runs
    // would have fewer levels left.
    EXPECT_EQ(ScriptState.nestingDepth, 0);
}

// The quoted argument is taken first and then split into words, so the other kind of quote can be
// used inside it to hold a name with blanks together. An argument without quotes or with nothing
// in them starts no program and is not reported.
TEST(ScriptCommands, ExecStartsTheProgramWithShellWords) {
    RunScript(nullptr, std::nullopt,
              "Exec 'Tool \"My File.txt\" --Flag'; exec \"a\\ b 'c d' e\"; exec unquoted; exec ''");
    EXPECT_EQ(TestHost().startedPrograms,
              (std::vector<Lines>{{"Tool", "My File.txt", "--Flag"}, {"a b", "c d", "e"}}));
    EXPECT_TRUE(TestHost().boxes.empty());
}

// Single quotes keep everything between them as it is, so $HOME is not replaced. Between double
// quotes a backslash is dropped before a quote but kept before x, while outside quotes it makes
// the next blank or quote part of the word. Quoted and bare parts that touch form one word: x"y
// z"w gives "xy zw".
TEST(ScriptCommands, SplitShellWordsQuotesAndEscapes) {
    struct Case {
        std::string line;
        Lines words;
    } cases[] = {
        {"  gimp   image.png ", {"gimp", "image.png"}},
        {"echo 'a \"b\" $HOME'", {"echo", "a \"b\" $HOME"}},
        {"echo \"a \\\"b\\\" \\x\"", {"echo", "a \"b\" \\x"}},
        {"echo a\\ b\\'c", {"echo", "a b'c"}},
        {"echo ''", {"echo", ""}},
        {"x\"y z\"w", {"xy zw"}},
        {"echo 'unclosed quote", {"echo", "unclosed quote"}},
        {"", {}},
    };
    // A pair of quotes with nothing between them still counts as a word, but an empty line has no
    // words. A quote left open runs to the end of the line.
    for (const Case& c : cases) {
        EXPECT_EQ(SplitShellWords(c.line), c.words) << c.line;
    }
}

// Each statement stores its quoted text in a place of its own, with its case kept.
TEST(ScriptCommands, FormatModelScriptAndHelpRecordQuotedNames) {
    RunScript(nullptr, std::nullopt,
              "Format = \"My Format\"; Modele 'Enemies'; script \"Game.spt\"; aideperso 'A.htm'");
    EXPECT_EQ(PendingFormatName, "My Format");
    EXPECT_EQ(PendingModelName, "Enemies");
    EXPECT_EQ(Settings.project.Script, "Game.spt");
    EXPECT_EQ(Settings.project.UserHelp, "A.htm");
    // A name without quotes and a missing name are refused alike, and the model name recorded
    // before stays.
    RunScript(nullptr, std::nullopt, "model Other; format");
    EXPECT_EQ(PendingModelName, "Enemies");
    EXPECT_EQ(TestHost().BoxLines(),
              (Lines{ScriptError("Object model.\nIt is missing arguments and/or their type is "
                                 "wrong."),
                     ScriptError("Object format.\nIt is missing arguments and/or their type is "
                                 "wrong.")}));
}

// The statement works through a callback that is empty until a main window sets it, so it has to
// cope with both states.
TEST(ScriptCommands, VisibleReachesTheMainWindowWhenThereIsOne) {
    RunScript(nullptr, std::nullopt, "visible 0");  // batch mode: no window, nothing to do
    Lines seen;
    // Words serve as well as numbers: false arrives here as hidden and vrai as shown.
    ScriptWindows.setMainWindowVisible = [&](bool shown) { seen.push_back(shown ? "1" : "0"); };
    RunScript(nullptr, std::nullopt, "visible false; visible vrai");
    EXPECT_EQ(seen, (Lines{"0", "1", "1"}));  // the end of the run shows the window again
    EXPECT_TRUE(TestHost().boxes.empty());
}
