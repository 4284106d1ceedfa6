/*
 * Checks the commands that change the project's list of records: deleting, renaming, duplicating,
 * dropping, adding folders, cleaning and taking in dropped files. Each test fills the shared
 * Project, queues the answers to coming questions in TestHost, calls a command with a record's
 * index and checks the records, the boxes shown and the files on disk. A folder is itself a
 * record, and its contents refer to it by name, so renaming or deleting it has to touch them too.
 * Renaming or moving an ordinary record puts it at the end of the list, so an index is good only
 * until the next such command. DefFolder, the default folder of each type, is shared in the same
 * way.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "project/elements.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// The flags word holds the type together with the flag bits. FLAG_IN_FOLDER is set exactly when a
// folder name is given, so the flag and the name agree from the start.
Element Record(ElementType type, const std::string& name, const std::string& file = "",
               const std::string& folder = "") {
    Element record;
    record.name = name;
    record.file = file;
    record.flags = type;
    if (!folder.empty()) {
        record.folder = folder;
        record.flags |= FLAG_IN_FOLDER;
    }
    return record;
}

// A folder has no type of its own, only FLAG_FOLDER; place names the folder it lies in, empty for
// none.
Element FolderRecord(const std::string& name, const std::string& place = "") {
    Element record = Record(TYPE_NONE, name, "", place);
    record.flags |= FLAG_FOLDER;
    return record;
}

const char kEraseQuestion[] = "Erase this element definately, the associated file (%s) also?";

std::string EraseQuestion(const std::string& file) {
    std::string text = kEraseQuestion;
    // Replaces the two characters of %s by hand, so a percent sign in the path would stay plain
    // text.
    return text.replace(text.find("%s"), 2, file);
}
}  // namespace

TEST(ElementCommands, DeleteAsksAboutAReadableFileAndFollowsTheAnswer) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("gfx/hero.til.c", "data");
    AppendElement(Record(TYPE_TILESET, "hero", "gfx/hero.til.c"));
    AppendElement(Record(TYPE_TILESET, "gone", "missing.til.c"));

    // Two answers for three deletions: the last record's file does not exist, so nothing is asked
    // about it.
    TestHost().answers = {MsgAnswer::Cancel, MsgAnswer::No};
    DeleteElement(0);
    ASSERT_EQ(Project.count(), 2);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    const MessageBoxSpec& box = TestHost().boxes[0];
    EXPECT_EQ(box.title, "Question");
    EXPECT_EQ(box.text, EraseQuestion("gfx/hero.til.c"));
    EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.defaultButton, 1);

    // The cancelled call left hero at index 0, so the same index is deleted again.
    DeleteElement(0);  // No: the record goes, the file stays
    EXPECT_EQ(Project.count(), 1);
    EXPECT_TRUE(TestHost().trashed.empty());

    // With hero gone, the record of the missing file has moved up to index 0.
    DeleteElement(0);  // no file: no question
    EXPECT_EQ(Project.count(), 0);
    EXPECT_EQ(TestHost().boxes.size(), 2u);
}

TEST(ElementCommands, DeleteWithYesTrashesTheFileEvenWhenTrashFails) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("gfx/Hero.til.c", "data");
    // A path written on Windows reaches the trash as the file that exists.
    AppendElement(Record(TYPE_TILESET, "hero", "GFX\\hero.til.c"));
    // A second record of the same file. Its deletion asks again, since the host only notes the
    // trashed path and the file is still there to be read.
    AppendElement(Record(TYPE_PALETTE, "pal", "gfx/Hero.til.c"));
    TestHost().answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    DeleteElement(0);
    EXPECT_EQ(TestHost().trashed, (std::vector<std::string>{"gfx/Hero.til.c"}));
    TestHost().trashSucceeds = false;
    DeleteElement(0);
    EXPECT_EQ(Project.count(), 0);
    EXPECT_EQ(TestHost().boxes.size(), 2u);  // no report of the failed trash
}

TEST(ElementCommands, DeletingAFolderReleasesItsContentsAfterTheWarning) {
    AppendElement(FolderRecord("World"));
    AppendElement(Record(TYPE_MAP, "a", "a.map.c", "World"));
    AppendElement(FolderRecord("Colours", "World"));
    AppendElement(Record(TYPE_PALETTE, "p", "p.pal.c", "Colours"));
    AppendElement(Record(TYPE_MAP, "b", "b.map.c", "World"));
    AppendElement(FolderRecord("Other"));

    // World holds a, b and the folder Colours, which in turn holds p. After No all six records
    // must still be there.
    TestHost().answers = {MsgAnswer::No};
    DeleteElement(0);
    ASSERT_EQ(Project.count(), 6);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Attention!");
    EXPECT_EQ(TestHost().boxes[0].text,
              "This folder isn't empty! You should first delete the elements which are inside\n"
              "Do you REALLY want to delete it?");
    EXPECT_EQ(TestHost().boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Warning);
    EXPECT_EQ(TestHost().boxes[0].defaultButton, 1);

    TestHost().answers = {MsgAnswer::Yes};
    DeleteElement(0);
    // World goes together with the nested Colours after a single warning, while the ordinary
    // records of both folders survive: 6 - 2 = 4.
    ASSERT_EQ(Project.count(), 4);
    EXPECT_EQ(Project[0].name, "a");
    EXPECT_EQ(Project[1].name, "p");
    EXPECT_EQ(Project[2].name, "b");
    EXPECT_EQ(Project[3].name, "Other");
    // Released records lose both the flag and the folder name, and so appear under the category of
    // their type.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Project[i].InFolder());
        EXPECT_EQ(Project[i].folder, "");
        EXPECT_EQ(ParentOf(i).kind, TreeParent::Category);
    }
    DeleteElement(3);  // empty: no warning
    EXPECT_EQ(Project.count(), 3);
    EXPECT_EQ(TestHost().boxes.size(), 2u);
}

// A lies in B and B in A, so following contents without noticing folders already visited would
// never finish. Both folders go after one answer, and the map inside is released.
TEST(ElementCommands, DeletingFoldersThatHoldEachOtherEnds) {
    AppendElement(FolderRecord("A", "B"));
    AppendElement(FolderRecord("B", "A"));
    AppendElement(Record(TYPE_MAP, "m", "", "B"));
    TestHost().answers = {MsgAnswer::Yes};
    DeleteElement(0);
    ASSERT_EQ(Project.count(), 1);
    EXPECT_FALSE(Project[0].InFolder());
}

TEST(ElementCommands, RenamingAFolderMovesItsContentsAndDefaultFolders) {
    AppendElement(FolderRecord("Levels"));
    AppendElement(Record(TYPE_MAP, "m1", "", "Levels"));
    AppendElement(Record(TYPE_MAP, "m2", "", "Other"));
    // Default folders are kept by name too, so this one would point at a folder that no longer
    // exists if the rename did not update it.
    DefFolder[TYPE_MAP] = "Levels";
    RenameElement(0, "World");
    // Unlike an ordinary record, a renamed folder keeps its place in the list.
    EXPECT_EQ(Project[0].name, "World");
    EXPECT_EQ(Project[1].folder, "World");
    EXPECT_EQ(Project[2].folder, "Other");
    EXPECT_EQ(DefFolder[TYPE_MAP], "World");
    // An empty name is ignored for a folder that already has one.
    RenameElement(0, "");
    EXPECT_EQ(Project[0].name, "World");
}

TEST(ElementCommands, RenamingARecordReAddsIt) {
    AppendElement(Record(TYPE_TILESET, "hero", "hero.til.c"));
    AppendElement(Record(TYPE_TILESET, "villain", "villain.til.c"));
    AppendElement(Record(TYPE_PALETTE, "pal"));
    RenameElement(0, "hero2");  // moved to the end
    EXPECT_EQ(Project[2].name, "hero2");
    // Only the record's name changes; it still refers to the old file.
    EXPECT_EQ(Project[2].file, "hero.til.c");
    // The list is now villain, pal, hero2, so index 1 is the palette. It moves to the end in turn,
    // and its 35 letters are cut to 30.
    RenameElement(1, std::string(35, 'x'));
    EXPECT_EQ(Project[2].name, std::string(30, 'x'));
    EXPECT_EQ(Project[2].Type(), TYPE_PALETTE);
}

TEST(ElementCommands, RenamingOntoATakenNameSaysSoAndChangesNothing) {
    ScratchFolder dir;
    dir.Enter();
    // Only stop3 needs a real file, because it is the one duplicated below.
    dir.Write("stop3.map.c", "map");
    for (const char* name : {"stop1", "stop3", "stop4", "stop5"}) {
        AppendElement(Record(TYPE_MAP, name, std::string(name) + ".map.c"));
    }
    AppendElement(Record(TYPE_PALETTE, "colours", "colours.pal.c"));
    AppendElement(FolderRecord("Levels"));
    AppendElement(FolderRecord("World"));
    AppendElement(Record(TYPE_MAP, "inside", "", "Levels"));

    RenameElement(0, "stop3");
    // Index 6 is World, and Levels is the folder at index 5.
    RenameElement(6, "Levels");
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().BoxLines()[0],
              "Error: The name stop3 is already taken by another map: please choose another one.");
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Error);
    // rfind with position 0 can match only at the start, so this tests how the text begins.
    EXPECT_EQ(TestHost().boxes[1].text.rfind("This folder name already exists in directory", 0),
              0u);
    EXPECT_EQ(Project[0].name, "stop1");
    EXPECT_EQ(Project[6].name, "World");
    EXPECT_EQ(Project[7].folder, "Levels");

    // Another type's name is free; a copy named after a taken name keeps the free name it got.
    RenameElement(4, "stop3");
    EXPECT_EQ(Project[Project.count() - 1].name, "stop3");
    EXPECT_EQ(Project[Project.count() - 1].Type(), TYPE_PALETTE);
    // The palette was at index 4, so its move to the end left the maps in place and index 1 is
    // still the map stop3. The copy's number counts up past the taken stop4 and stop5 to stop6.
    int copy = DuplicateElement(1);
    ASSERT_EQ(Project[copy].name, "stop6");
    RenameElement(copy, "stop4");
    ASSERT_EQ(TestHost().boxes.size(), 3u);
    // The refused name does not undo the copy: it is completed under stop6, file included.
    const Element& made = Project[Project.count() - 1];
    EXPECT_EQ(made.name, "stop6");
    EXPECT_EQ(made.file, "stop6.map.c");
    EXPECT_EQ(dir.Read("stop6.map.c"), "map");
    // The original stop4 is still the one found, at its old index.
    EXPECT_EQ(FindElement(TYPE_MAP, "stop4"), 2);
}

TEST(ElementCommands, DuplicateCopiesTheFileUnderTheNewName) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("gfx/hero.til.c", "tiles");
    dir.Write("gfx/taken.til.c", "keep me");
    AppendElement(Record(TYPE_TILESET, "hero", "gfx/hero.til.c"));

    // Duplicating takes two steps: this call appends a record under a free name, and the
    // RenameElement that follows settles the name and copies the file.
    int copy = DuplicateElement(0);
    ASSERT_EQ(copy, 1);
    EXPECT_EQ(Project[1].name, "hero2");
    EXPECT_EQ(Project[1].file, "gfx/hero.til.c");  // shared until the name is given
    // Giving the copy the name it already has still completes it. It must not be refused as taken
    // by itself.
    RenameElement(copy, "hero2");
    ASSERT_EQ(Project.count(), 2);
    EXPECT_EQ(Project[1].file, "gfx/hero2.til.c");
    EXPECT_EQ(dir.Read("gfx/hero2.til.c"), "tiles");

    // An existing file of that name is not overwritten.
    RenameElement(DuplicateElement(0), "taken");
    EXPECT_EQ(Project[2].file, "gfx/taken.til.c");
    EXPECT_EQ(dir.Read("gfx/taken.til.c"), "keep me");

    // Escape removes the copy; a later rename is an ordinary one.
    copy = DuplicateElement(0);
    EXPECT_EQ(Project.count(), 4);
    // An empty name for a copy still waiting for its name drops the record, where for a settled
    // folder it changes nothing.
    RenameElement(copy, "");
    EXPECT_EQ(Project.count(), 3);
    // No copy is waiting any more, so this rename only moves the record to the end and makes no
    // file.
    RenameElement(0, "hero9");
    EXPECT_EQ(Project[2].file, "gfx/hero.til.c");
    // An index without a record gives -1 back.
    EXPECT_EQ(DuplicateElement(-1), -1);
}

TEST(ElementCommands, DuplicateOfAMissingFileStillGetsItsRecord) {
    ScratchFolder dir;
    dir.Enter();
    AppendElement(Record(TYPE_MAP, "m", "maps\\m.map.c"));
    AppendElement(Record(TYPE_MAP, "plain", "plain"));
    RenameElement(DuplicateElement(0), "n");
    RenameElement(DuplicateElement(0), "q");
    // Only the name part is replaced: the folder, its backslash and the whole .map.c ending are
    // kept, though there was no file to copy.
    EXPECT_EQ(Project[2].file, "maps\\n.map.c");
    RenameElement(DuplicateElement(1), "r");  // a file without extension
    // The records are now m, plain, n, q, r, which puts the last copy at index 4.
    EXPECT_EQ(Project[4].file, "r");
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ElementCommands, DroppingAMapOnTheTilesetsPutsItBackWithANoteOnce) {
    AppendElement(FolderRecord("Levels"));
    AppendElement(Record(TYPE_MAP, "m1"));
    AppendElement(Record(TYPE_MAP, "m2", "", "Levels"));
    // The members are the kind of target, the type of the category and the index of a record, -1
    // where the target is not a record.
    DropTarget tilesets{DropTarget::Category, TYPE_TILESET, -1};

    // A map cannot go under the tilesets, but the drop does take m2 out of Levels and back under
    // the maps, so there is something to see and no note is due.
    MoveByDrop(2, tilesets);  // in a folder: no note
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(Project[2].name, "m2");
    EXPECT_EQ(ParentOf(2), (TreeParent{TreeParent::Category, TYPE_MAP, -1}));

    DefFolder[TYPE_MAP] = "Levels";
    MoveByDrop(1, tilesets);
    // The first of these drops moved m1 to the end, so index 1 is now m2. It is in no folder
    // either, yet the note is not repeated.
    MoveByDrop(1, tilesets);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Note");
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Information);
    EXPECT_EQ(Project[2].folder, "Levels");  // the default folder of maps
}

TEST(ElementCommands, DroppingRecordsIntoFolders) {
    AppendElement(FolderRecord("Levels"));
    AppendElement(Record(TYPE_MAP, "inside", "", "Levels"));
    AppendElement(Record(TYPE_MAP, "m"));
    AppendElement(Record(TYPE_PALETTE, "p"));

    // Dropping onto a record means its folder: m joins Levels beside inside and moves to the end.
    MoveByDrop(2, DropTarget{DropTarget::Record, TYPE_NONE, 1});  // onto a record in Levels
    EXPECT_EQ(Project[3].name, "m");
    EXPECT_EQ(Project[3].folder, "Levels");

    // Index 2 is p after that move. Here the target is the folder itself, with the same result.
    MoveByDrop(2, DropTarget{DropTarget::Record, TYPE_NONE, 0});
    EXPECT_EQ(Project[3].name, "p");
    EXPECT_EQ(Project[3].folder, "Levels");

    // A drop on empty space takes the record out of its folder, whereas one outside the tree,
    // below, leaves it where it is.
    MoveByDrop(3, DropTarget{DropTarget::NoItem, TYPE_NONE, -1});
    EXPECT_FALSE(Project[3].InFolder());
    MoveByDrop(2, DropTarget{DropTarget::Outside, TYPE_NONE, -1});
    EXPECT_EQ(Project[2].folder, "Levels");
}

TEST(ElementCommands, MovingFolders) {
    AppendElement(FolderRecord("A"));
    AppendElement(FolderRecord("B", "A"));
    AppendElement(FolderRecord("C", "B"));
    AppendElement(Record(TYPE_MAP, "inB", "", "B"));

    // The folders nest as A, B, C. Putting A into C would close a ring, and so would the next
    // drop, because a record's place counts as the folder holding it.
    MoveByDrop(0, DropTarget{DropTarget::Record, TYPE_NONE, 2});
    MoveByDrop(0, DropTarget{DropTarget::Record, TYPE_NONE, 3});  // a map inside B
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[0].title, "Error");
    EXPECT_EQ(TestHost().boxes[0].text,
              "You cannot move a directory into one of its sub-directories!");
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Error);
    EXPECT_FALSE(Project[0].InFolder());

    MoveByDrop(1, DropTarget{DropTarget::Category, TYPE_MAP, -1});
    // A folder placed under the maps category carries this name as its parent.
    EXPECT_EQ(Project[1].folder, "cartes");
    // A second drop on the same category takes the folder out again, up to the root.
    MoveByDrop(1, DropTarget{DropTarget::Category, TYPE_MAP, -1});
    EXPECT_FALSE(Project[1].InFolder());
    EXPECT_EQ(ParentOf(1).kind, TreeParent::Root);

    // Moved folders keep their index, so C is still at 2.
    MoveByDrop(2, DropTarget{DropTarget::Record, TYPE_NONE, 0});
    EXPECT_EQ(Project[2].folder, "A");
    MoveByDrop(2, DropTarget{DropTarget::Record, TYPE_NONE, 2});  // its own item
    EXPECT_FALSE(Project[2].InFolder());
}

TEST(ElementCommands, AddFolderRefusesAnExistingName) {
    EXPECT_TRUE(AddFolder("Levels", "maps"));
    // The name and the parent's name are each cut to 30 characters.
    EXPECT_TRUE(AddFolder(std::string(40, 'f'), std::string(40, 'p')));
    // Folder names must be unique in the whole project, not just within one parent: Levels under
    // maps blocks Levels under root.
    EXPECT_FALSE(AddFolder("Levels", "root"));
    EXPECT_FALSE(AddFolder("", "root"));
    ASSERT_EQ(Project.count(), 2);
    EXPECT_EQ(Project[0].flags, FLAG_FOLDER | FLAG_IN_FOLDER);
    EXPECT_EQ(Project[0].folder, "maps");
    EXPECT_EQ(Project[1].name, std::string(30, 'f'));
    EXPECT_EQ(Project[1].folder, std::string(30, 'p'));
    // One box for each of the two refusals, the empty name included. The first names maps, where
    // the existing folder lies, not the requested root.
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[0].text,
              "This folder name already exists in directory maps.\nPlease use another name. Or if "
              "you really want to use the same name, write a special name then a slash to "
              "differency them.\nFor example Rep1\\Test and Rep2\\Test are displayed Test but "
              "identified by their complete name.");
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Error);
}

TEST(ElementCommands, DefaultFolderToggles) {
    SetDefaultFolder(TYPE_PALETTE, "Colours");
    EXPECT_EQ(DefFolder[TYPE_PALETTE], "Colours");
    // Setting the folder that is already the default clears it.
    SetDefaultFolder(TYPE_PALETTE, "Colours");
    EXPECT_EQ(DefFolder[TYPE_PALETTE], "");
    SetDefaultFolder(TYPE_MAP, "Levels");
    SetDefaultFolder(TYPE_BITMAP, "Pics");
    // Clears the default of this type alone, so the bitmaps keep theirs.
    RestoreDefaultFolder(TYPE_MAP);
    EXPECT_EQ(DefFolder[TYPE_MAP], "");
    EXPECT_EQ(DefFolder[TYPE_BITMAP], "Pics");
    RestoreAllFolders();
    EXPECT_EQ(DefFolder[TYPE_BITMAP], "");
}

TEST(ElementCommands, CleanProjectRemovesRecordsWithoutFiles) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("gfx/Hero.til.c", "x");
    AppendElement(Record(TYPE_TILESET, "a", "gone.til.c"));
    AppendElement(FolderRecord("Folder"));
    // The file is found despite the backslash and the different case, so this record must survive
    // the cleaning.
    AppendElement(Record(TYPE_TILESET, "b", "GFX\\hero.til.c"));
    AppendElement(Record(TYPE_TILESET, "c", "gone2.til.c"));
    TestHost().answers = {MsgAnswer::Cancel, MsgAnswer::Ok};
    CleanProject();
    // Cancel keeps all four records; after Ok only a and c go. The folder has no file either but
    // stays.
    EXPECT_EQ(Project.count(), 4);
    CleanProject();
    ASSERT_EQ(Project.count(), 2);
    EXPECT_EQ(Project[0].name, "Folder");
    EXPECT_EQ(Project[1].name, "b");
    EXPECT_EQ(TestHost().boxes[0].title, "Project cleaning");
    EXPECT_EQ(TestHost().boxes[0].buttons, MsgButtons::OkCancel);
}

TEST(ElementCommands, DroppedFilesTakeTheTypeOfTheirTemplateExtension) {
    ScratchFolder dir;
    dir.Enter();
    std::string here = fs::current_path().string();
    DefFolder[TYPE_PALETTE] = "Colours";
    // None of these files exists: the type and the name are read from the path alone.
    EXPECT_TRUE(AddDroppedFile(here + "/gfx/hero.til.c"));
    EXPECT_TRUE(AddDroppedFile(here + "/title.pal.c"));
    EXPECT_TRUE(AddDroppedFile("/elsewhere/level.map.c"));
    EXPECT_FALSE(AddDroppedFile(here + "/hero.png"));
    EXPECT_FALSE(AddDroppedFile(here + "/README"));
    ASSERT_EQ(Project.count(), 3);
    EXPECT_EQ(Project[0].Type(), TYPE_TILESET);
    EXPECT_EQ(Project[0].name, "hero");
    // The current folder is cut off the front of the path; a file outside it, like the map below,
    // keeps its full path.
    EXPECT_EQ(Project[0].file, "gfx/hero.til.c");
    EXPECT_EQ(Project[0].base, "");
    EXPECT_EQ(Project[1].Type(), TYPE_PALETTE);
    // A dropped file goes straight into the default folder of its type.
    EXPECT_EQ(Project[1].folder, "Colours");
    EXPECT_EQ(Project[2].Type(), TYPE_MAP);
    EXPECT_EQ(Project[2].file, "/elsewhere/level.map.c");
}
