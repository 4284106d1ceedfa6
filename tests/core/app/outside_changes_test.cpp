// Files of the open project changed by another run while the desktop follows it: what is read
// again quietly, what is asked, what a save does about it, and the folder's lock around the
// desktop's writes.
#include "app/outside_changes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/batch_lock.h"
#include "app/window_commands.h"
#include "base/file_io.h"
#include "base/write_group.h"
#include "core/editor/editor_fixture.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "project/project_file.h"
#include "project/project_path.h"

namespace fs = std::filesystem;

namespace {
// Replaces a file the way another program's safe write does: a new file renamed over it,
// without this program's hooks seeing it.
void WriteAsAnotherRun(const fs::path& path, const std::string& bytes) {
    fs::path temporary = path;
    temporary += ".other";
    std::ofstream(temporary, std::ios::binary) << bytes;
    fs::rename(temporary, path);
}

bool Has(ElementType type, const std::string& name) {
    return FindElement(type, name) >= 0;
}

// A project game.kpj with one map, saved and followed as the desktop follows its project.
class FollowedProject : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        SetProjectPath((folder / "game.kpj").string());
        map = AddMap("level", 3, 2, Numbered(3, 2, 8));
        ASSERT_TRUE(SaveProject(ProjectPath));
        RememberSavedProject();
        FollowProject();
    }

    // The project file another run would write: this table plus `added`, this table kept.
    std::string TheirProject(const std::vector<Element>& added) {
        std::vector<Element> mine = Project.records;
        for (const Element& record : added) {
            Project.records.push_back(record);
        }
        std::string text = TextForFile(ProjectFileText());
        Project.records = mine;
        return text;
    }

    // The map file another run would write: the same map with other cells.
    std::string TheirMap(const std::vector<uint32_t>& cells) {
        const std::string mine = folder.Read("level.map.c");
        StopFollowingProject();  // this write must not be remembered as ours
        AddMap("level", 3, 2, cells);
        Project.records.pop_back();
        const std::string theirs = folder.Read("level.map.c");
        std::ofstream(folder / "level.map.c", std::ios::binary) << mine;
        FollowProject();
        return theirs;
    }

    void EditPlane(uint32_t value) {
        editor.planes[0].cells[0] = value;
        PushUndo(0);
    }

    int map = -1;
};

TEST_F(FollowedProject, OurOwnWritesAreNotChangesFromOutside) {
    AddElement(MakeElement(TYPE_TILESET, "extra", "extra.til.c"));
    ASSERT_TRUE(SaveProjectCommand());
    ASSERT_TRUE(WriteFileSafely("level.map.c", "other bytes"));
    {
        WriteGroup group;
        ASSERT_TRUE(WriteFileSafely("extra.til.c", "a tileset"));
        ASSERT_TRUE(group.Commit());
    }
    EXPECT_FALSE(FindOutsideChanges().Any());

    WriteAsAnotherRun(folder / "level.map.c", "their bytes");
    OutsideChanges changes = FindOutsideChanges();
    EXPECT_FALSE(changes.project);
    EXPECT_EQ(changes.elements, std::vector<int>{map});
}

TEST_F(FollowedProject, AnUnchangedProjectIsLoadedAgainQuietly) {
    WriteAsAnotherRun(ProjectPath, TheirProject({MakeElement(TYPE_TILESET, "boss", "boss.til.c")}));
    ASSERT_TRUE(FindOutsideChanges().project);
    EXPECT_EQ(HandleProjectChangedOutside(), ProjectOutcome::Reloaded);
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_TRUE(Has(TYPE_TILESET, "boss"));
    EXPECT_TRUE(Has(TYPE_MAP, "level"));
    EXPECT_FALSE(ProjectChangedSinceSaved());
    EXPECT_FALSE(FindOutsideChanges().Any());
}

TEST_F(FollowedProject, AProjectLeftUnreadableIsNeverSavedOver) {
    WriteAsAnotherRun(ProjectPath, "not a project");
    ASSERT_TRUE(FindOutsideChanges().project);
    HandleProjectChangedOutside();
    // The reader said why (the older layout's question, then its failure); the window goes on
    // with a new, unnamed project.
    EXPECT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_TRUE(ProjectPath.empty());
    EXPECT_EQ(folder.Read("game.kpj"), "not a project");
}

TEST_F(FollowedProject, ChangesHereAreAskedAboutAndNoKeepsBothSides) {
    struct Case {
        MsgAnswer answer;
        ProjectOutcome outcome;
        bool mineKept;
    } cases[] = {
        {MsgAnswer::Yes, ProjectOutcome::Reloaded, false},
        {MsgAnswer::No, ProjectOutcome::Kept, true},
    };
    const std::string original = folder.Read("game.kpj");
    for (const Case& c : cases) {
        SCOPED_TRACE(AnswerLabel(c.answer));
        WriteAsAnotherRun(ProjectPath, original);
        ClearProject();
        ASSERT_TRUE(LoadProject(ProjectPath));
        RememberSavedProject();
        RememberFile(ProjectPath);
        const std::string theirs = TheirProject({MakeElement(TYPE_TILESET, "boss", "boss.til.c")});
        AddElement(MakeElement(TYPE_TILESET, "mine", "mine.til.c"));
        WriteAsAnotherRun(ProjectPath, theirs);

        TestHost().boxes.clear();
        TestHost().answers = {c.answer};
        EXPECT_EQ(HandleProjectChangedOutside(), c.outcome);
        ASSERT_EQ(TestHost().boxes.size(), 1u);
        EXPECT_EQ(TestHost().boxes[0].title, "Question");
        EXPECT_EQ(TestHost().boxes[0].text, ProjectChangedQuestion(ProjectPath));
        EXPECT_TRUE(Has(TYPE_TILESET, "boss"));
        EXPECT_EQ(Has(TYPE_TILESET, "mine"), c.mineKept);
        EXPECT_FALSE(FindOutsideChanges().project);
        EXPECT_EQ(folder.Read("game.kpj"), theirs);  // nothing written yet
        if (c.mineKept) {
            // The next run of the same make: its elements join without a second question.
            const std::string third =
                TheirProject({MakeElement(TYPE_TILESET, "ghost", "ghost.til.c")});
            WriteAsAnotherRun(folder / "game.kpj", third);
            EXPECT_EQ(HandleProjectChangedOutside(), ProjectOutcome::Kept);
            EXPECT_EQ(TestHost().boxes.size(), 1u);
            EXPECT_TRUE(Has(TYPE_TILESET, "ghost"));
            ASSERT_TRUE(SaveProjectCommand());
            const std::vector<Element> saved =
                ProjectElementsOf(TextFromFile(folder.Read("game.kpj")));
            int found = 0;
            for (const Element& record : saved) {
                found += record.name == "boss" || record.name == "mine" || record.name == "level" ||
                         record.name == "ghost";
            }
            EXPECT_EQ(found, 4);
        }
    }
}

TEST_F(FollowedProject, ASaveNeverWritesOverANewerProjectWithoutAsking) {
    const std::string theirs = TheirProject({MakeElement(TYPE_TILESET, "boss", "boss.til.c")});
    // Nothing changed here: the file already holds everything; it is read, not written.
    WriteAsAnotherRun(ProjectPath, theirs);
    ASSERT_TRUE(SaveProjectCommand());
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(folder.Read("game.kpj"), theirs);
    EXPECT_TRUE(Has(TYPE_TILESET, "boss"));

    // Changed here and answered Yes: theirs is loaded, the file keeps its bytes.
    const std::string theirsAgain =
        TheirProject({MakeElement(TYPE_TILESET, "boss2", "boss2.til.c")});
    AddElement(MakeElement(TYPE_TILESET, "mine", "mine.til.c"));
    WriteAsAnotherRun(ProjectPath, theirsAgain);
    TestHost().answers = {MsgAnswer::Yes};
    ASSERT_TRUE(SaveProjectCommand());
    EXPECT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(folder.Read("game.kpj"), theirsAgain);
    EXPECT_FALSE(Has(TYPE_TILESET, "mine"));
    EXPECT_TRUE(Has(TYPE_TILESET, "boss2"));
}

TEST_F(FollowedProject, AnElementOpenInTheEditorIsReadAgainOrAskedAbout) {
    const std::vector<uint32_t> theirCells = {7, 7, 7, 7, 7, 7};
    const std::string theirs = TheirMap(theirCells);
    struct Case {
        const char* what;
        bool modified;
        std::vector<MsgAnswer> answers;
        bool reloaded;
    } cases[] = {
        {"unmodified: read again quietly", false, {}, true},
        {"modified, Yes: read again", true, {MsgAnswer::Yes}, true},
        {"modified, No: the edits stay", true, {MsgAnswer::No}, false},
    };
    const std::string mine = folder.Read("level.map.c");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReleaseEditor();
        WriteAsAnotherRun(folder / "level.map.c", mine);
        RememberFile("level.map.c");
        ASSERT_TRUE(OpenEditor(map));
        if (c.modified) {
            EditPlane(5);
        }
        WriteAsAnotherRun(folder / "level.map.c", theirs);
        ASSERT_EQ(FindOutsideChanges().elements, std::vector<int>{map});

        TestHost().boxes.clear();
        TestHost().answers.assign(c.answers.begin(), c.answers.end());
        HandleElementChangedOutside(map);
        EXPECT_EQ(TestHost().boxes.size(), c.answers.size());
        EXPECT_EQ(editor.planes[0].cells == theirCells, c.reloaded);
        EXPECT_EQ(editor.undoHistory[0].Modified(), !c.reloaded);
        EXPECT_FALSE(FindOutsideChanges().Any());
        if (!c.reloaded) {
            // Kept on purpose: the save replaces their file without asking again.
            ASSERT_TRUE(SavePlane(0));
            EXPECT_NE(folder.Read("level.map.c"), theirs);
        }
    }
}

TEST_F(FollowedProject, AConversionHereOverAnOpenMapIsReadAgainOrAskedAbout) {
    // The map written again as a conversion from the window writes it: through the safe writes,
    // while the editor holds it.
    const auto convertOver = [this](const std::vector<uint32_t>& cells) {
        AddMap("level", 3, 2, cells);
        Project.records.pop_back();
    };
    const std::vector<uint32_t> converted = {6, 6, 6, 6, 6, 6};
    ASSERT_TRUE(OpenEditor(map));
    ASSERT_TRUE(SavePlane(0));
    EXPECT_FALSE(FindOutsideChanges().Any());  // the editor's own save

    convertOver(converted);
    ASSERT_EQ(FindOutsideChanges().elements, std::vector<int>{map});
    HandleElementChangedOutside(map);
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(editor.planes[0].cells, converted);
    EXPECT_FALSE(FindOutsideChanges().Any());

    EditPlane(5);
    convertOver(Numbered(3, 2, 8));
    TestHost().answers.assign({MsgAnswer::No});
    HandleElementChangedOutside(map);
    EXPECT_EQ(
        TestHost().BoxLines(),
        std::vector<std::string>{"Question: " + ElementRewrittenQuestion("level", "level.map.c")});
    EXPECT_EQ(editor.planes[0].cells[0], 5u);
    EXPECT_TRUE(editor.undoHistory[0].Modified());
    EXPECT_FALSE(FindOutsideChanges().Any());
}

TEST_F(FollowedProject, APlaneSaveAsksBeforeReplacingAFileChangedOutside) {
    const std::vector<uint32_t> theirCells = {6, 6, 6, 6, 6, 6};
    const std::string theirs = TheirMap(theirCells);
    ASSERT_TRUE(OpenEditor(map));
    EditPlane(5);
    // The watcher has not told the window yet: the save itself notices.
    WriteAsAnotherRun(folder / "level.map.c", theirs);
    TestHost().answers = {MsgAnswer::Yes};
    int lookedAgain = 0;
    SetLookAgainRequest([&lookedAgain] { ++lookedAgain; });
    EXPECT_FALSE(SavePlane(0));
    EXPECT_EQ(lookedAgain, 1);               // the window is asked to read it again
    ASSERT_EQ(TestHost().boxes.size(), 1u);  // the question, and no failure box after it
    EXPECT_EQ(TestHost().boxes[0].text, ElementChangedQuestion("level", "level.map.c"));
    EXPECT_EQ(folder.Read("level.map.c"), theirs);
    EXPECT_TRUE(editor.undoHistory[0].Modified());
    // Once the save has ended, the file is read again as chosen, without a second question.
    ASSERT_EQ(FindOutsideChanges().elements, std::vector<int>{map});
    HandleElementChangedOutside(map);
    EXPECT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(editor.planes[0].cells, theirCells);
    EXPECT_FALSE(editor.undoHistory[0].Modified());

    EditPlane(4);
    WriteAsAnotherRun(folder / "level.map.c", theirs + " ");
    TestHost().answers = {MsgAnswer::No};
    EXPECT_TRUE(SavePlane(0));
    EXPECT_NE(folder.Read("level.map.c"), theirs + " ");
}

// A host whose progress reports count the wait; the other run lets go after a few of them,
// or the person stops the wait.
class WaitingHost : public RecordingHost {
  public:
    std::unique_ptr<BatchFolderLock> otherRun;
    int reports = 0;
    int releaseAfter = 3;
    bool Progress(const std::string& what, long long done, long long total) override {
        ++reports;
        if (reports >= releaseAfter) {
            otherRun.reset();
        }
        return RecordingHost::Progress(what, done, total);
    }
};

TEST_F(FollowedProject, TheDesktopsSaveWaitsForTheFolderLock) {
    WaitingHost host;
    SetHost(&host);
    AddElement(MakeElement(TYPE_TILESET, "mine", "mine.til.c"));
    // Another open file description of the folder: flock makes it wait as another process would.
    host.otherRun = std::make_unique<BatchFolderLock>(ProjectPath);
    ASSERT_TRUE(SaveProjectCommand());
    EXPECT_GE(host.reports, 3);
    EXPECT_FALSE(host.otherRun);
    EXPECT_TRUE(Has(TYPE_TILESET, "mine"));
    EXPECT_NE(folder.Read("game.kpj").find("mine.til.c"), std::string::npos);

    // Stopped while waiting: nothing is written and the message says why.
    const std::string before = folder.Read("game.kpj");
    AddElement(MakeElement(TYPE_TILESET, "later", "later.til.c"));
    host.otherRun = std::make_unique<BatchFolderLock>(ProjectPath);
    host.releaseAfter = 1000;
    host.stopRequested = true;
    EXPECT_FALSE(SaveProjectCommand());
    EXPECT_EQ(folder.Read("game.kpj"), before);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "Error");
    EXPECT_EQ(host.boxes[0].text,
              "Unable to save the file " + ProjectPath + ".\n" + kFolderLockRefusedText);
    EXPECT_FALSE(WriteFileSafely("level.map.c", "x"));  // every write of the project's files
    host.otherRun.reset();
    SetHost(&TestHost());
}

TEST_F(FollowedProject, TheLockIsHeldFromAGroupsFirstWriteToItsRenames) {
    WaitingHost host;
    SetHost(&host);
    {
        WriteGroup group;
        ASSERT_TRUE(WriteFileSafely("a.til.c", "a"));
        // Between the group's writes another run cannot have the folder.
        BatchFolderLock probe(ProjectPath, [] { return false; });
        EXPECT_FALSE(probe.Acquired());
        ASSERT_TRUE(WriteFileSafely("a.pal.c", "b"));
        ASSERT_TRUE(group.Commit());
    }
    BatchFolderLock after(ProjectPath, [] { return false; });
    EXPECT_TRUE(after.Acquired());
    EXPECT_EQ(host.reports, 0);
    // A worker thread (the editor's recovery copies) writes its own files: it neither waits for
    // the folder nor reaches the host, which belongs to the engine's thread.
    bool written = false;
    std::thread worker([&written] { written = WriteFileSafely(".copy.map.c", "cells"); });
    worker.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(host.reports, 0);
    SetHost(&TestHost());
}
}  // namespace
