/*
 * Drives the window's new, open, close, quit, save and help commands against a recording host,
 * which hands out queued answers and keeps the boxes and documents it was asked to show. The
 * project table, its path, the settings and the host are shared state, so the tests start from
 * LoadedProject, change something, queue the answers a command will use up, and then run it. What
 * is checked afterwards is both sides: the table and path in memory, and the project file on disk.
 */
#include "app/window_commands.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "base/app_state.h"
#include "base/settings.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Compared character for character with the title and text of the box, so the spelling here has to
// stay the same as the one the command shows.
const char kSaveFirst[] = "Attention: Do you want to save the project frist?";

// A project folder with game.kpj holding one tileset, loaded as the window would load it.
struct LoadedProject {
    ScratchFolder folder;
    LoadedProject() {
        // The table and path outlive a test, so what an earlier test or table row left is dropped
        // before the new project is built.
        ClearProject();
        folder.Enter();
        SetProjectPath((folder / "game.kpj").string());
        AddElement(MakeElement(TYPE_TILESET, "hero", "hero.til.c"));
        EXPECT_TRUE(SaveProject(ProjectPath));
        // Marks the state just saved as the one later changes are measured against; the quit test
        // relies on this to pass without a question at first.
        RememberSavedProject();
    }
    // Reads game.kpj whatever ProjectPath holds now, so it still shows the original file after a
    // test clears the path or saves under another name.
    std::string Saved() const { return folder.Read("game.kpj"); }
};

// FindElement gives an index, and 0 is a valid one, so only a negative result means the element is
// absent.
bool HasElement(const std::string& name) {
    return FindElement(TYPE_TILESET, name) >= 0;
}
}  // namespace

// Each row loads a fresh project and adds an element that is not on disk yet, so losing, keeping
// and saving it can be told apart.
TEST(WindowCommands, NewAsksAndDiscardsOnlyWhatWasSavedOrRefused) {
    struct Case {
        const char* what;
        std::vector<MsgAnswer> answers;
        std::vector<std::string> saveDialog;  // for an unnamed project
        bool named;
        bool cleared;
        bool savedFile;
    } cases[] = {
        {"Cancel keeps everything", {MsgAnswer::Cancel}, {}, true, false, false},
        {"No discards without saving", {MsgAnswer::No}, {}, true, true, false},
        {"Yes saves, then clears", {MsgAnswer::Yes}, {}, true, true, true},
        {"Yes with the dialog cancelled keeps the table",
         {MsgAnswer::Yes},
         {""},
         false,
         false,
         false},
        {"Yes with a name saves there", {MsgAnswer::Yes}, {"named"}, false, true, true},
    };
    for (const Case& c : cases) {
        LoadedProject project;
        AddElement(MakeElement(TYPE_TILESET, "added", "added.til.c"));
        std::string before = project.Saved();
        if (!c.named) {
            // Without a path the same table becomes an unnamed project, and answering Yes has to
            // go through the save dialog.
            ProjectPath.clear();
        }
        for (const std::string& answer : c.saveDialog) {
            // An empty answer stands for a cancelled dialog and must stay empty; joined to the
            // folder it would become a real path. "named" is given without an extension, and the
            // check below expects the file named.kpj.
            TestHost().saveDialogAnswers.push_back(
                answer.empty() ? "" : (project.folder / answer).string());
        }
        TestHost().answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(NewProjectCommand(), c.cleared) << c.what;
        EXPECT_EQ(HasElement("added"), !c.cleared) << c.what;
        // The path is empty after a clear, or because the row began without one. In the last row
        // the save goes to named.kpj, yet the path ends up empty since the project is then
        // cleared.
        EXPECT_EQ(ProjectPath.empty(), c.cleared || !c.named) << c.what;
        if (c.named) {
            // "added" came after the first save, so a new save must change the file's text.
            EXPECT_EQ(project.Saved() != before, c.savedFile) << c.what;
        } else {
            EXPECT_EQ(fs::exists(project.folder / "named.kpj"), c.savedFile) << c.what;
        }
        ASSERT_FALSE(TestHost().boxes.empty());
        EXPECT_EQ(TestHost().BoxLines()[0], kSaveFirst);
        // The host carries its boxes over to the next row, where BoxLines()[0] has to be that
        // row's own question.
        TestHost().boxes.clear();
    }
}

// The three steps build on each other: a good project is opened, then an unreadable one, then the
// dialog is cancelled over what the second step left.
TEST(WindowCommands, OpenLoadsTheChosenProjectAndNeverAdoptsAnUnreadableOne) {
    LoadedProject project;
    ScratchFolder other;
    other.Write("other.kpj", std::string(kProjectHeader) +
                                 "\r\n.section files\r\nElement: "
                                 "level\r\nType: map\r\nFile: level.map.c\r\nEnd\r\n");
    // No declines saving the loaded project, so the command goes on to the open dialog.
    TestHost().answers = {MsgAnswer::No};
    TestHost().openDialogAnswers = {(other / "other.kpj").string()};
    EXPECT_TRUE(OpenProjectCommand());
    EXPECT_EQ(ProjectPath, (other / "other.kpj").string());
    // Opening a project also makes its folder the current one, which relative element file names
    // depend on.
    EXPECT_EQ(fs::current_path(), other.path());
    EXPECT_FALSE(HasElement("hero"));  // the old table is not mixed into the opened one
    EXPECT_GE(FindElement(TYPE_MAP, "level"), 0);
    EXPECT_FALSE(ProjectChangedSinceSaved());

    // A file that exists but is no project: the window goes on with a new, unnamed project, so
    // a later save cannot write over the unreadable file.
    other.Write("broken.kpj", "not a project\r\n");
    std::string broken = other.Read("broken.kpj");
    // No is for the save question; the two Ok answers are there for the message boxes that come
    // after it.
    TestHost().answers = {MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::Ok};
    TestHost().openDialogAnswers = {(other / "broken.kpj").string()};
    EXPECT_FALSE(OpenProjectCommand());
    EXPECT_TRUE(ProjectPath.empty());
    // The failed open does not fall back to the project that was open before: its table is gone as
    // well.
    EXPECT_EQ(Project.count(), 0);
    EXPECT_EQ(other.Read("broken.kpj"), broken);

    // Cancelling the open dialog changes nothing.
    AddElement(MakeElement(TYPE_TILESET, "kept", "kept.til.c"));
    // No is answered before the dialog is cancelled, so this also shows that declining to save
    // does not clear the table until a file has been chosen.
    TestHost().answers = {MsgAnswer::No};
    TestHost().openDialogAnswers = {""};
    EXPECT_FALSE(OpenProjectCommand());
    EXPECT_TRUE(HasElement("kept"));
}

// A close request that succeeds must have saved the project, and one that is refused must have
// left "added" out of game.kpj. The onquit row that returns 0 therefore also shows that the script
// is asked before the save.
TEST(WindowCommands, CloseRequestSavesOrStaysOpen) {
    struct Case {
        const char* what;
        std::string script;
        bool unnamed;
        bool readOnly;
        bool editorOpen;
        bool closes;
    } cases[] = {
        {"plain close saves", "", false, false, false, true},
        {"onquit returning 0 refuses", "onquit:\nreturn 0\n", false, false, false, false},
        {"onquit returning 1 closes", "onquit:\nreturn 1\n", false, false, false, true},
        {"the map editor open refuses", "", false, false, true, false},
        {"a cancelled save dialog refuses", "", true, false, false, false},
        {"a failed save refuses", "", false, true, false, false},
    };
    for (const Case& c : cases) {
        LoadedProject project;
        project.folder.Write("script.spt", c.script);
        AddElement(MakeElement(TYPE_TILESET, "added", "added.til.c"));
        // Set in both directions for each row, because the flag is global and the row with the
        // editor open would otherwise make the next one refuse.
        App.EditorOpenFlag = c.editorOpen ? 1 : 0;
        if (c.unnamed) {
            ProjectPath.clear();
            TestHost().saveDialogAnswers = {""};
        }
        if (c.readOnly) {
            // A folder where the project file was: the safe write cannot replace it.
            fs::remove(project.folder / "game.kpj");
            fs::create_directory(project.folder / "game.kpj");
        }
        EXPECT_EQ(CloseRequest(), c.closes) << c.what;
        bool saved = project.Saved().find("added") != std::string::npos;
        EXPECT_EQ(saved, c.closes) << c.what;
        // Of the refusals, only the failed save shows a box; the script, the open editor and the
        // cancelled dialog refuse silently.
        EXPECT_EQ(c.readOnly, !TestHost().boxes.empty()) << c.what;  // the failed save says so
        TestHost().boxes.clear();
    }
}

// Goes from an unchanged project to a changed one, to a saved one, and last to a script that
// refuses, so the order of the steps matters.
TEST(WindowCommands, QuitWithoutSavingAsksOnlyWhenSomethingWouldBeLost) {
    LoadedProject project;
    EXPECT_TRUE(QuitWithoutSavingRequest());
    EXPECT_TRUE(TestHost().boxes.empty());

    // The element table stays as it was: a changed setting alone is enough to bring up the
    // question.
    Settings.convert.mode = 2;  // a setting the project file keeps
    TestHost().answers = {MsgAnswer::No};
    EXPECT_FALSE(QuitWithoutSavingRequest());
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    // Buttons are counted from 0, so 1 is the second of Yes and No.
    EXPECT_EQ(TestHost().boxes[0].defaultButton, 1);  // "No" is the safe answer
    TestHost().answers = {MsgAnswer::Yes};
    EXPECT_TRUE(QuitWithoutSavingRequest());

    // Saving renews the remembered state, so the request after it passes without a box again.
    EXPECT_TRUE(SaveProjectCommand());
    TestHost().boxes.clear();
    EXPECT_TRUE(QuitWithoutSavingRequest());
    EXPECT_TRUE(TestHost().boxes.empty());

    project.folder.Write("script.spt", "onquit:\nreturn 0\n");
    // Nothing is unsaved here, so the refusal comes from the onquit script alone.
    EXPECT_FALSE(QuitWithoutSavingRequest());
}

TEST(WindowCommands, SaveAsTakesTheNewPathAndSaveUsesIt) {
    LoadedProject project;
    ScratchFolder elsewhere;
    // The name has no extension; the command adds .kpj, as the path checked below shows.
    TestHost().saveDialogAnswers = {(elsewhere / "copy").string()};
    EXPECT_TRUE(SaveProjectAsCommand());
    EXPECT_EQ(ProjectPath, (elsewhere / "copy.kpj").string());
    EXPECT_EQ(fs::current_path(), elsewhere.path());
    AddElement(MakeElement(TYPE_TILESET, "later", "later.til.c"));
    EXPECT_TRUE(SaveProjectCommand());  // no dialog: the path is known now
    EXPECT_NE(elsewhere.Read("copy.kpj").find("later"), std::string::npos);
    // The original file must not receive "later": after Save As, a plain save writes to the copy
    // alone.
    EXPECT_EQ(project.Saved().find("later"), std::string::npos);
    EXPECT_EQ(MainWindowCaption(), "Tessellatrix 1.00b - copy.kpj");
}

TEST(WindowCommands, HelpFilesAndElementFiles) {
    LoadedProject project;
    Settings.project.UserHelp = "notes.htm";
    // True although notes.htm does not exist yet: showing the explaining box counts as handling
    // the request. Once the file is there, it is opened and the box count stays at 1.
    EXPECT_TRUE(OpenUserHelp());  // the box explains the file
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "notes.htm");
    EXPECT_TRUE(TestHost().openedDocuments.empty());
    project.folder.Write("notes.htm", "<p>notes</p>");
    EXPECT_TRUE(OpenUserHelp());
    EXPECT_EQ(TestHost().openedDocuments.size(), 1u);
    EXPECT_EQ(TestHost().boxes.size(), 1u);

    // The manual: nothing to open until it is installed.
    ScratchFolder install;
    fs::create_directories(install / "bin");
    // The manual is looked for beside the program's folder, not in it: with the program in
    // install/bin it is install/share/doc/tessellatrix/help.html.
    App.ProgramFolder = (install / "bin").string();
    EXPECT_FALSE(OpenManual());
    EXPECT_EQ(TestHost().openedDocuments.size(), 1u);
    install.Write("share/doc/tessellatrix/help.html", "m");
    EXPECT_TRUE(OpenManual());
    ASSERT_EQ(TestHost().openedDocuments.size(), 2u);
    EXPECT_EQ(fs::path(TestHost().openedDocuments[1]).filename(), "help.html");

    // A map's companion script goes to the trash; a missing one is not "deleted".
    EXPECT_FALSE(DeleteCompanionScript("level.map.c"));
    project.folder.Write("level.map.spt", "x");
    EXPECT_TRUE(OpenElementFile("level.map.spt"));
    EXPECT_EQ(TestHost().openedDocuments.size(), 3u);
    EXPECT_FALSE(OpenElementFile("missing.map.c"));
    EXPECT_TRUE(DeleteCompanionScript("level.map.c"));
    ASSERT_EQ(TestHost().trashed.size(), 1u);
    EXPECT_EQ(fs::path(TestHost().trashed[0]).filename(), "level.map.spt");
}
