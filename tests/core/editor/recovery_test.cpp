/*
 * Exercises the copies kept of unsaved planes and the offer to restore them at a later start.
 * EditorFrame notices a modified plane and, once the interval has passed, has a worker write a
 * copy and an index file into the recovery folder; saving, closing or undoing back to the saved
 * state removes them. The RecoveryOffer tests drop the editor's state without closing it and then
 * work from the files on disk alone. Time is the tick passed to each frame, so no test waits for a
 * clock.
 */
#include "editor/recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/recovery_offer.h"
#include "core/editor/editor_fixture.h"
#include "editor/editor_input.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "formats/output_format.h"
#include "memory_planes.h"

namespace fs = std::filesystem;

namespace {
// Sets the interval to 1000 ticks, so Frame(0) followed by Frame(1000) is the shortest way to a
// finished copy. It is set after the base SetUp so that nothing done there can replace it.
class Recovery : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        Settings.editor.recoveryInterval = 1000;
    }

    // Opens the editor on a 6 x 4 map "ground" and changes one cell, as a tool does.
    void OpenAndEdit(uint32_t value = 7, int width = 6, int height = 4) {
        ground = AddMap("ground", width, height, Numbered(width, height, 8));
        original = folder.Read("ground.map.c");
        ASSERT_TRUE(OpenEditor(ground));
        Edit(value);
    }
    void Edit(uint32_t value) {
        editor.planes[0].cells[1] = value;
        PushUndo(0);
    }

    // One frame of the window, then the worker's files are waited for.
    void Frame(uint64_t tick, bool focused = true) {
        EditorFrame(tick, focused);
        WaitForRecoveryWork();
    }

    // The path is used as given, so a relative one is looked up in the current directory. With the
    // error code a failed lookup counts as not there instead of throwing.
    static bool Exists(const std::string& path) {
        std::error_code ec;
        return fs::exists(path, ec);
    }
    // A missing folder gives an empty list, because the iterator then starts at its end. The names
    // are sorted since directory order is not defined.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder / kRecoveryFolder, ec)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string copyPath = std::string(kRecoveryFolder) + "/ground.map.c";
    int ground = -1;
    std::string original;
};

TEST_F(Recovery, ACopyIsWrittenOnceTheIntervalHasPassedWithTheBytesASaveWrites) {
    OpenAndEdit();
    Frame(5000);  // the first frame that sees the change starts the interval
    // 999 ticks after the first frame, one short of the interval.
    Frame(5999, false);
    EXPECT_FALSE(Exists(copyPath));
    // Copies go on while another program has the focus.
    Frame(6000, false);
    ASSERT_TRUE(Exists(copyPath));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"ground.map.c", "ground.map.c.index"}));
    const std::string copy = folder.Read(copyPath);
    EXPECT_EQ(folder.Read("ground.map.c"), original);

    // Not again before the next interval, and then with the newer edit.
    Edit(5);
    // The interval now runs from the copy at 6000, so 6999 is still too early and 7000 is due.
    Frame(6999);
    EXPECT_EQ(folder.Read(copyPath), copy);
    Frame(7000);
    const std::string second = folder.Read(copyPath);
    EXPECT_NE(second, copy);

    ASSERT_TRUE(SavePlane(0));
    // Saving the same state gives the same bytes, so a copy can stand in for the element's file as
    // it is.
    EXPECT_EQ(folder.Read("ground.map.c"), second);
    EXPECT_TRUE(TestHost().BoxLines().empty());
}

TEST_F(Recovery, ASaveOrACleanCloseRemovesTheCopyAndItsFolder) {
    struct Case {
        const char* what;
        std::vector<MsgAnswer> answers;  // to the close question; none: Ctrl+S
        bool closes;
    };
    for (const Case& c : std::vector<Case>{{"saved", {}, false},
                                           {"closed with Yes", {MsgAnswer::Yes}, true},
                                           {"closed with No", {MsgAnswer::No}, true}}) {
        SCOPED_TRACE(c.what);
        // The rounds share one test body, so both the editor and the recovery state have to start
        // afresh each time.
        ResetEditor();
        ResetRecovery();
        OpenAndEdit();
        Frame(0);
        Frame(1000);
        ASSERT_TRUE(Exists(copyPath));
        if (c.closes) {
            TestHost().answers.assign(c.answers.begin(), c.answers.end());
            ASSERT_TRUE(CloseEditor());
        } else {
            ASSERT_TRUE(SavePlane(0));
            // After a save the removal may still be with the worker. The closing branch has no
            // such wait, so CloseEditor must have finished the removal before it returns.
            WaitForRecoveryWork();
        }
        EXPECT_FALSE(Exists(std::string(kRecoveryFolder)));
    }
}

TEST_F(Recovery, CancelAtCloseAndUndoingToTheSavedStateDecideAsThePersonDid) {
    OpenAndEdit();
    Frame(0);
    Frame(1000);
    TestHost().answers = {MsgAnswer::Cancel};
    ASSERT_FALSE(CloseEditor());
    WaitForRecoveryWork();
    EXPECT_TRUE(Exists(copyPath));  // the edit is still unsaved

    // Back to what the file holds: there is nothing to recover any more.
    Undo(0);
    // One tick after the copy: removing it does not wait for the next interval.
    Frame(1001);
    EXPECT_FALSE(Exists(std::string(kRecoveryFolder)));
}

TEST_F(Recovery, TheWriteInProgressIsWaitedForAtCloseSoNoHalfFileIsLeft) {
    // Large enough that the worker is still writing when the close comes.
    OpenAndEdit(7, 512, 512);
    Frame(0);
    // No wait here, so the close below can meet a copy that is still being written.
    EditorFrame(1000, true);
    TestHost().answers = {MsgAnswer::Cancel};
    ASSERT_FALSE(CloseEditor());
    // Cancel keeps the copy; the frames go on while the copy is written.
    EditorFrame(1001, true);
    WaitForRecoveryWork();
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"ground.map.c", "ground.map.c.index"}));

    Edit(3);
    EditorFrame(2000, true);  // a second copy on its way
    Edit(4);
    EditorFrame(3000, true);  // and a frame while it may still be written
    TestHost().answers = {MsgAnswer::No};
    ASSERT_TRUE(CloseEditor());
    // The close waited for it: no temporary file, no copy, no folder.
    EXPECT_FALSE(Exists(std::string(kRecoveryFolder)));
}

TEST_F(Recovery, TheCopyLoadsAsTheEditedMap) {
    OpenAndEdit(7, 512, 512);
    Frame(0);
    Frame(1000);
    // The copy is loaded like an ordinary map element. The edited cell, its neighbour and the last
    // cell, 262143 % 8 = 7, show that it is whole.
    Element copy = MakeElement(TYPE_MAP, "copy", copyPath);
    PaletteEntries palette{};
    std::vector<uint32_t> tiles, cells;
    ASSERT_TRUE(LoadMap(CurrentElementFormat(), &palette, tiles, cells, copy).read);
    ASSERT_EQ(cells.size(), size_t(512 * 512));
    EXPECT_EQ(cells[1], 7u);
    EXPECT_EQ(cells[2], 2u);
    EXPECT_EQ(cells.back(), uint32_t((512 * 512 - 1) % 8));
}

TEST_F(Recovery, ACopyThatCannotBeWrittenIsSaidOnTheEditorsLines) {
    // A plain file takes the folder's name, so the folder cannot be made and the write has to
    // fail.
    folder.Write(kRecoveryFolder, "a file where the folder should be");
    OpenAndEdit();
    Frame(0);
    Frame(1000);
    // One more frame after the failure gives the editor the chance to put the worker's error on
    // its lines.
    Frame(1001);
    std::vector<std::string> lines;
    for (const MessageLine& line : editor.messages.Lines()) {
        lines.push_back(line.text);
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Recovery copy not written: ground.map.c: Not a directory"),
              lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(folder.Read("ground.map.c"), original);
}

TEST_F(Recovery, TheRowsOfAMapAreLeftToTheWorkerWithTheBuiltInFormat) {
    OpenAndEdit(7, 64, 64);
    // At this point the text holds the declaration and the 4096 cell values, but no rows;
    // FinishElementText turns the values into rows.
    std::optional<PendingElementText> text = PreparePlaneText(0);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->complete);
    EXPECT_TRUE(FinishesWithoutEngine(*text));
    EXPECT_EQ(text->values.size(), size_t(64 * 64));
    const size_t declaration = text->out.Bytes().size();
    FinishElementText(*text);
    // A row text needs more than one byte a cell, so this growth shows that the rows were written
    // by the finishing step.
    EXPECT_GT(text->out.Bytes().size(), declaration + 64 * 64);
    ASSERT_TRUE(SavePlane(0));
    EXPECT_EQ(text->out.Bytes(), folder.Read("ground.map.c"));

    // A row end that names a placeholder needs the engine's table: written at once, the same.
    Formats.templates.sets[KIND_MAP].line = "\n// %name%\n";
    Edit(3);
    text = PreparePlaneText(0);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->complete);
    ASSERT_TRUE(SavePlane(0));
    EXPECT_EQ(text->out.Bytes(), folder.Read("ground.map.c"));
    EXPECT_NE(text->out.Bytes().find("// ground\n"), std::string::npos);
}

TEST_F(Recovery, AListPlaneIsCopiedInTheListFileFormat) {
    const int plane = AddMemoryListPlane(20, 20, 16);
    // The plane was made in memory, so it is given the file name that both the copy and the save
    // go by.
    editor.planes[size_t(plane)].mapFileName = "objects.lst.c";
    AddObject(plane, 10, 12, 3);
    AddObject(plane, 40, 8, 5);
    PushUndo(plane);
    Frame(0);
    Frame(1000);
    const std::string copy = folder.Read(std::string(kRecoveryFolder) + "/objects.lst.c");
    EXPECT_NE(copy.find("objects"), std::string::npos);
    ASSERT_TRUE(SavePlane(plane));
    EXPECT_EQ(folder.Read("objects.lst.c"), copy);
    WaitForRecoveryWork();
    EXPECT_FALSE(Exists(std::string(kRecoveryFolder)));
}

// The program died: the editor's state is gone, the files stay.
class RecoveryOffer : public Recovery {
  protected:
    // Resetting without closing leaves the copy and its index on disk. The edited bytes are kept
    // so that tests can tell a restored element from the original.
    void LeaveACopyBehind() {
        OpenAndEdit();
        Frame(0);
        Frame(1000);
        edited = folder.Read(copyPath);
        ResetEditor();
        ResetRecovery();
    }
    std::string edited;
};

TEST_F(RecoveryOffer, YesRestoresTheBytesOfTheCopyOverTheElement) {
    LeaveACopyBehind();
    const std::vector<RecoveryCopy> copies = FindRecoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].elementName, "ground");
    EXPECT_EQ(copies[0].elementFile, "ground.map.c");

    TestHost().answers = {MsgAnswer::Yes};
    OfferRecoveryCopies();
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    const MessageBoxSpec& box = TestHost().boxes[0];
    EXPECT_EQ(box.title, "Unsaved changes found");
    EXPECT_NE(box.text.find("ground (ground.map.c), copied "), std::string::npos);
    EXPECT_EQ(folder.Read("ground.map.c"), edited);
    EXPECT_FALSE(Exists(std::string(kRecoveryFolder)));
    // Nothing is left to offer.
    OfferRecoveryCopies();
    EXPECT_EQ(TestHost().boxes.size(), 1u);
}

TEST_F(RecoveryOffer, NoKeepsTheCopiesForNextTimeUnlessThePersonDiscardsThem) {
    LeaveACopyBehind();
    // The first No declines the restore. That leads to a second question, whether to discard the
    // copies, and No there keeps them.
    TestHost().answers = {MsgAnswer::No, MsgAnswer::No};
    OfferRecoveryCopies();
    EXPECT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[1].defaultButton, 1);  // keeping is the default
    EXPECT_EQ(folder.Read("ground.map.c"), original);
    ASSERT_EQ(FindRecoveryCopies().size(), 1u);

    TestHost().answers = {MsgAnswer::No, MsgAnswer::Yes};
    OfferRecoveryCopies();
    EXPECT_TRUE(FindRecoveryCopies().empty());
    EXPECT_FALSE(Exists(std::string(kRecoveryFolder)));
    EXPECT_EQ(folder.Read("ground.map.c"), original);
}

TEST_F(RecoveryOffer, ACopyKeptFromAnEarlierRunGoesWhenThePlaneIsSaved) {
    LeaveACopyBehind();
    TestHost().answers = {MsgAnswer::No, MsgAnswer::No};
    OfferRecoveryCopies();
    ASSERT_TRUE(OpenEditor(ground));
    Edit(4);
    // No frame has run since the editor was opened again, so the copy that goes is the one from
    // the earlier run.
    ASSERT_TRUE(SavePlane(0));
    WaitForRecoveryWork();
    EXPECT_FALSE(Exists(std::string(kRecoveryFolder)));
}

TEST_F(RecoveryOffer, BatchRunsOnlySayWhereTheCopiesAre) {
    LeaveACopyBehind();
    ReportRecoveryCopies();
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    const MessageBoxSpec& box = TestHost().boxes[0];
    // With OK as the only button there is nothing to decide: the element and the copy both stay as
    // they are.
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_NE(box.text.find((folder / kRecoveryFolder).string()), std::string::npos);
    EXPECT_NE(box.text.find("ground (ground.map.c)"), std::string::npos);
    EXPECT_NE(box.text.find("never restore"), std::string::npos);
    EXPECT_EQ(folder.Read("ground.map.c"), original);
    EXPECT_EQ(FindRecoveryCopies().size(), 1u);
}

TEST_F(RecoveryOffer, CopiesOlderThanTheirElementOrWithoutIndexAreNotOffered) {
    LeaveACopyBehind();
    // The element was written again after the copy (a conversion run by make, say).
    const auto later = fs::last_write_time(folder / copyPath) + std::chrono::seconds(5);
    fs::last_write_time(folder / "ground.map.c", later);
    EXPECT_TRUE(FindRecoveryCopies().empty());
    fs::last_write_time(folder / "ground.map.c", later - std::chrono::seconds(60));
    EXPECT_EQ(FindRecoveryCopies().size(), 1u);
    // A copy whose index was never written (the program died between the two) is not whole.
    fs::remove(folder / (copyPath + ".index"));
    EXPECT_TRUE(FindRecoveryCopies().empty());
    ReportRecoveryCopies();
    OfferRecoveryCopies();
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST_F(RecoveryOffer, OnlyCopiesOfTheProjectsElementFilesAreOffered) {
    LeaveACopyBehind();
    // A folder that came with the project names a file outside it.
    const std::string index = folder.Read(copyPath + ".index");
    // The slash of a path is written as %2F in a copy's name. This copy has an index like a real
    // one, so only the file it names can rule it out.
    folder.Write(std::string(kRecoveryFolder) + "/..%2Foutside.c", edited);
    std::string forged = index;
    // 17 is the length of "file=ground.map.c", so the whole entry is exchanged and the rest of the
    // index stays valid.
    forged.replace(forged.find("file=ground.map.c"), 17, "file=../outside.c");
    folder.Write(std::string(kRecoveryFolder) + "/..%2Foutside.c.index", forged);
    const std::vector<RecoveryCopy> copies = FindRecoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].elementFile, "ground.map.c");
    TestHost().answers = {MsgAnswer::Yes};
    OfferRecoveryCopies();
    EXPECT_FALSE(Exists((folder.path().parent_path() / "outside.c").string()));
    EXPECT_EQ(folder.Read("ground.map.c"), edited);
}

TEST_F(Recovery, ElementsInFoldersGetCopiesOfTheirOwn) {
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    // Both files are called m.map.c; the folder has to be part of the copy's name or the second
    // copy would replace the first.
    const int first = AddMap("a/m", 4, 4, Numbered(4, 4, 8));
    const int second = AddMap("b/m", 4, 4, Numbered(4, 4, 5));
    ASSERT_TRUE(OpenEditor(first));
    ASSERT_EQ(OpenMapPlane(second), OPEN_DONE);
    for (int plane : {0, 1}) {
        editor.planes[size_t(plane)].cells[0] = uint32_t(plane + 3);
        PushUndo(plane);
    }
    Frame(0);
    Frame(1000);
    // One copy a frame: the second plane follows at the next.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a%2Fm.map.c", "a%2Fm.map.c.index"}));
    // The second plane was already due at 1000, so it does not wait for another interval.
    Frame(1010);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a%2Fm.map.c", "a%2Fm.map.c.index",
                                                       "b%2Fm.map.c", "b%2Fm.map.c.index"}));
    ResetEditor();
    ResetRecovery();
    // One Yes restores both copies. Cell 0 was 0 in both maps and was edited to 3 and 4, so the
    // values also show that the copies were not mixed up.
    TestHost().answers = {MsgAnswer::Yes};
    OfferRecoveryCopies();
    PaletteEntries palette{};
    for (int element : {first, second}) {
        std::vector<uint32_t> tiles, cells;
        ASSERT_TRUE(LoadMap(CurrentElementFormat(), &palette, tiles, cells, Project[element]).read);
        EXPECT_EQ(cells[0], uint32_t(element == first ? 3 : 4));
    }
}
}  // namespace
