/*
 * Checks what happens when the properties of a project element are edited and applied. A typical
 * test fills the global Project table, takes a record's current fields, changes some of them and
 * passes them to ApplyElementProperties, then looks at the record, the files on disk and the
 * message boxes. TestHost stands in for the user: answers are scripted in advance, and boxes and
 * trashed files are recorded for checking. Records hold file names relative to the scratch folder,
 * so a test enters that folder before it applies anything to files. Records are addressed by table
 * index, so the order in which a test adds them matters.
 */
#include "project/element_properties.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "project/elements.h"
#include "support/make_element.h"
#include "support/object_lists.h"
#include "support/ordinary_user.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Placing a record in a folder takes two things, the folder's name and FLAG_IN_FOLDER. With no
// folder given, the record stays as MakeElement built it.
Element Record(ElementType type, const std::string& name, const std::string& file,
               const std::string& folder = "") {
    Element record = MakeElement(type, name, file);
    if (!folder.empty()) {
        record.folder = folder;
        record.flags |= FLAG_IN_FOLDER;
    }
    return record;
}

// A folder is itself a record in the table and takes up an index: two folders added first put the
// next element at index 2.
Element Folder(const std::string& name) {
    Element record;
    record.name = name;
    record.flags = FLAG_FOLDER;
    return record;
}

// Counts what the tree is told.
struct TreeLog : ProjectObserver {
    // Kept in order of arrival, so a comparison of the whole list also checks that a removal comes
    // before the matching add.
    std::vector<std::string> events;
    void ElementAdded(int index) override { events.push_back("add " + std::to_string(index)); }
    void ElementRemoving(int index) override {
        events.push_back("remove " + std::to_string(index));
    }
    void ElementFileMoved(const std::string& oldFile, const std::string& newFile) override {
        events.push_back("moved " + oldFile + " to " + newFile);
    }
};

// Unregisters the observer even when a failed ASSERT leaves the test early. Declare it after the
// log it points to: locals are destroyed in reverse order, so the observer is unset while the log
// still exists.
struct ObserverScope {
    explicit ObserverScope(ProjectObserver* observer) { SetProjectObserver(observer); }
    ~ObserverScope() { SetProjectObserver(nullptr); }
};

// Starts from the record's present fields, so that the file name is the one difference and name,
// folder and type are applied unchanged.
ElementPropertyFields WithFile(int index, const std::string& file) {
    ElementPropertyFields fields = OpenElementProperties(index);
    fields.file = file;
    return fields;
}

// Columns 0 to 7 are red and the rest blue, so a 16 by 16 image splits into two halves of 8
// columns.
uint32_t Stripes(int x, int /*y*/) {
    return x < 8 ? Rgb(255, 0, 0) : Rgb(0, 0, 255);
}

// hero.png converted: a tileset, its palette and a map in the scratch folder, and a list of
// objects on the tileset.
void ConvertHero(const ScratchFolder& dir) {
    // Entered first because the command names its source by a relative path. The helper returns
    // void because gtest's ASSERT macros require it.
    dir.Enter();
    WritePng(dir / "hero.png", 16, 16, Stripes);
    ASSERT_TRUE(RunConversionCommand("-tset src=hero.png tdim=16x16"));
    ASSERT_GE(AddEnemiesList("hero.til.c", {}), 0);
    // Made here because a rename does not create the folder it moves into; the test of failed
    // operations relies on just that.
    fs::create_directory(dir / "gfx");
}

// Changes the first match only and returns the text as it was when there is none. An expected text
// built with it therefore also demands that the rest of the file stays byte for byte the same.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

const std::string kDeleteQuestion =
    "The actual file (old.til.c) will no more be used in the project, do you want to delete it?";
}  // namespace

TEST(ElementProperties, OpeningShowsTheRecordAndItsListEntries) {
    AppendElement(Folder("gfx"));
    AppendElement(Folder("levels"));
    AppendElement(Record(TYPE_PALETTE, "sky", "sky.pal.c", "levels"));
    AppendElement(Record(TYPE_SPRITE, "old", "old.til.c"));
    Element inCategory = Record(TYPE_MAP, "m", "m.map.c");
    inCategory.folder = "cartes";  // placed in a category by its text, not in a folder record
    AppendElement(inCategory);

    // The position in this list is what fields.folder holds: 0 is no folder, 1 is gfx and 2 is
    // levels.
    EXPECT_EQ(ElementPropertyFolders(), (std::vector<std::string>{"(None)", "gfx", "levels"}));
    // fields.type is likewise a position in this list, not an ElementType value: 0 is map and 4 is
    // palette, the numbers later tests assign.
    EXPECT_EQ(ElementPropertyTypes(),
              (std::vector<std::string>{"map", "tileset", "bitmap", "bad", "palette", "list"}));
    struct Case {
        int index;
        int folder;
        std::string type;
    };
    // Record 3 was made with TYPE_SPRITE, which has no entry of its own and opens as tileset.
    // Record 4 has a folder text that matches no folder record, so it shows position 0.
    for (const Case& c : {Case{2, 2, "palette"}, Case{3, 0, "tileset"}, Case{4, 0, "map"}}) {
        ElementPropertyFields fields = OpenElementProperties(c.index);
        EXPECT_EQ(fields.folder, c.folder) << c.index;
        EXPECT_EQ(ElementPropertyTypes()[static_cast<size_t>(fields.type)], c.type) << c.index;
        EXPECT_EQ(fields.file, Project[c.index].file);
    }
    EXPECT_EQ(ElementPropertiesCaption(2), "Properties of sky");
}

TEST(ElementProperties, NewFileNameRenamesOrCopiesTheFile) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("a.til.c", "tiles a");
    dir.Write("shared.til.c", "tiles s");
    AppendElement(Record(TYPE_TILESET, "a", "a.til.c"));
    AppendElement(Record(TYPE_TILESET, "s1", "shared.til.c"));
    AppendElement(Record(TYPE_TILESET, "s2", "shared.til.c"));

    // Only this record uses it: renamed.
    ASSERT_EQ(ApplyElementProperties(0, WithFile(0, "b.til.c")), PropertiesOk::Applied);
    EXPECT_FALSE(fs::exists(dir / "a.til.c"));
    EXPECT_EQ(dir.Read("b.til.c"), "tiles a");
    EXPECT_EQ(Project[0].file, "b.til.c");

    // Another record still uses it: copied, both exist.
    ASSERT_EQ(ApplyElementProperties(1, WithFile(1, "own.til.c")), PropertiesOk::Applied);
    // s2 still names shared.til.c, so moving the file would leave that record without one.
    EXPECT_EQ(dir.Read("shared.til.c"), "tiles s");
    EXPECT_EQ(dir.Read("own.til.c"), "tiles s");
    EXPECT_EQ(Project[1].file, "own.til.c");
    EXPECT_EQ(Project[2].file, "shared.til.c");
    // Neither a rename nor a copy leaves an unused file behind, so there is nothing to ask about.
    EXPECT_TRUE(TestHost().boxes.empty());
}

// The new name belongs to a file that is already there, so nothing is renamed or copied: the
// record switches to that file and the old one falls out of use. Yes trashes the old file, No
// leaves it on disk, and both apply the fields; Cancel applies nothing.
TEST(ElementProperties, ExistingNewFileOffersTheOldOneToTheTrash) {
    struct Case {
        MsgAnswer answer;
        bool applied;
        bool trashed;
    };
    for (const Case& c : {Case{MsgAnswer::Yes, true, true}, Case{MsgAnswer::No, true, false},
                          Case{MsgAnswer::Cancel, false, false}}) {
        ScratchFolder dir;
        dir.Enter();
        // The three cases share one test body. Without clearing, index 0 would still be the first
        // case's record and the box count would grow past 1.
        ClearProject();
        TestHost().boxes.clear();
        TestHost().trashed.clear();
        dir.Write("old.til.c", "old");
        dir.Write("other.til.c", "other");
        AppendElement(Record(TYPE_TILESET, "old", "old.til.c"));
        AppendElement(Record(TYPE_TILESET, "other", "other.til.c"));
        TestHost().answers = {c.answer};
        ElementPropertyFields fields = WithFile(0, "other.til.c");
        // Changed together with the file to show that Cancel holds back the other fields too, not
        // just the file name.
        fields.name = "renamed";

        PropertiesOk result = ApplyElementProperties(0, fields);
        EXPECT_EQ(result == PropertiesOk::Applied, c.applied) << AnswerLabel(c.answer);
        ASSERT_EQ(TestHost().boxes.size(), 1u);
        EXPECT_EQ(TestHost().boxes[0].title, "Question");
        EXPECT_EQ(TestHost().boxes[0].text, kDeleteQuestion);
        EXPECT_EQ(TestHost().boxes[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(TestHost().boxes[0].defaultButton, 2);
        EXPECT_EQ(TestHost().trashed.size(), c.trashed ? 1u : 0u);
        EXPECT_EQ(Project[0].file, c.applied ? "other.til.c" : "old.til.c");
        EXPECT_EQ(Project[0].name, c.applied ? "renamed" : "old");
        // Whatever the answer, the file that was already there keeps its content; the old one is
        // never written over it.
        EXPECT_EQ(dir.Read("other.til.c"), "other");
    }
}

TEST(ElementProperties, OldFileStillUsedElsewhereIsNotOffered) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("old.til.c", "old");
    dir.Write("other.til.c", "other");
    AppendElement(Record(TYPE_TILESET, "a", "old.til.c"));
    AppendElement(Record(TYPE_TILESET, "b", "old.til.c"));
    // Record b still names old.til.c, so the file stays in use and no question is asked.
    EXPECT_EQ(ApplyElementProperties(0, WithFile(0, "other.til.c")), PropertiesOk::Applied);
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_TRUE(fs::exists(dir / "old.til.c"));
}

TEST(ElementProperties, AnotherSpellingOfTheSameFileIsNotOfferedToTheTrash) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("gfx/a.til.c", "tiles");
    // A relative link target is resolved from the link's own folder, so this leads to gfx/a.til.c
    // in the scratch folder.
    fs::create_symlink("gfx/a.til.c", dir / "link.til.c");
    AppendElement(Record(TYPE_TILESET, "a", "gfx/a.til.c"));
    // Each pass starts from the spelling stored by the one before, ending with a switch from
    // gfx//a.til.c to the link. Old and new name always reach one file, so trashing the old would
    // destroy the new. Comparing tidied path text would not be enough, because the link has a
    // different name altogether.
    for (const char* spelling : {"./gfx/a.til.c", "gfx//a.til.c", "link.til.c"}) {
        EXPECT_EQ(ApplyElementProperties(0, WithFile(0, spelling)), PropertiesOk::Applied);
        // The name is stored as it was typed, not in a normalised form.
        EXPECT_EQ(Project[0].file, spelling);
    }
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_TRUE(TestHost().trashed.empty());
    EXPECT_EQ(dir.Read("gfx/a.til.c"), "tiles");
}

TEST(ElementProperties, FailedFileOperationsAreReportedAndApplyNothing) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("old.til.c", "old");
    dir.Write("other.til.c", "other");
    AppendElement(Record(TYPE_TILESET, "old", "old.til.c"));
    AppendElement(Record(TYPE_TILESET, "other", "other.til.c"));

    // Into a folder that does not exist: the rename fails.
    ElementPropertyFields fields = WithFile(0, "no/such/dir/x.til.c");
    // A second change, so that the check on the name below shows the failed rename stopped the
    // whole apply.
    fields.name = "x";
    EXPECT_EQ(ApplyElementProperties(0, fields), PropertiesOk::Stay);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Error");
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves whatever follows it open.
    EXPECT_EQ(TestHost().boxes[0].text.rfind(
                  "Unable to rename the file old.til.c to no/such/dir/x.til.c.", 0),
              0u);
    EXPECT_EQ(Project[0].file, "old.til.c");
    EXPECT_EQ(Project[0].name, "old");
    EXPECT_TRUE(fs::exists(dir / "old.til.c"));

    // The trash refuses the old file.
    TestHost().boxes.clear();
    TestHost().trashSucceeds = false;
    TestHost().answers = {MsgAnswer::Yes};
    EXPECT_EQ(ApplyElementProperties(0, WithFile(0, "other.til.c")), PropertiesOk::Stay);
    // The first box is the question, answered Yes; the second reports that the trash refused. The
    // record keeps its old file although the user agreed.
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[1].text, "Unable to move the file old.til.c to the trash.");
    EXPECT_EQ(Project[0].file, "old.til.c");
}

TEST(ElementProperties, NameFolderAndTypeChangesMoveTheTreeItem) {
    AppendElement(Folder("gfx"));
    AppendElement(Record(TYPE_TILESET, "hero", "hero.til.c"));
    TreeLog log;
    ObserverScope scope(&log);

    // Base only: the record takes it, the tree is not touched.
    ElementPropertyFields fields = OpenElementProperties(1);
    fields.base = "hero.png";
    ASSERT_EQ(ApplyElementProperties(1, fields), PropertiesOk::Applied);
    EXPECT_EQ(Project[1].base, "hero.png");
    EXPECT_TRUE(log.events.empty());

    // The text has 40 characters and the cut falls right after "thirty ", so the stored name ends
    // in a space: the cut does not trim.
    fields.name = "a name far longer than thirty characters";
    fields.folder = 1;  // gfx
    fields.type = 4;    // palette
    ASSERT_EQ(ApplyElementProperties(1, fields), PropertiesOk::Applied);
    EXPECT_EQ(Project[1].name,
              std::string("a name far longer than thirty characters").substr(0, 30));
    EXPECT_TRUE(Project[1].InFolder());
    EXPECT_EQ(Project[1].folder, "gfx");
    EXPECT_EQ(Project[1].Type(), TYPE_PALETTE);
    // Name, folder and type change in one apply, yet the tree hears a single removal and a single
    // add. The record stays at index 1 and the table keeps its size.
    EXPECT_EQ(log.events, (std::vector<std::string>{"remove 1", "add 1"}));
    EXPECT_EQ(Project.count(), 2);

    // Back to "(None)": out of the folder.
    log.events.clear();
    // Read again, because the record now holds the shortened name and the new type.
    fields = OpenElementProperties(1);
    fields.folder = 0;
    ASSERT_EQ(ApplyElementProperties(1, fields), PropertiesOk::Applied);
    EXPECT_FALSE(Project[1].InFolder());
    // Leaving a folder clears the name as well as the flag.
    EXPECT_EQ(Project[1].folder, "");
    EXPECT_EQ(log.events.size(), 2u);
}

// Only Ok confirms; Cancel leaves the answer false.
TEST(ElementProperties, TypeChangeNeedsConfirmation) {
    for (MsgAnswer answer : {MsgAnswer::Ok, MsgAnswer::Cancel}) {
        TestHost().boxes.clear();
        TestHost().answers = {answer};
        EXPECT_EQ(ConfirmTypeChange(), answer == MsgAnswer::Ok);
        ASSERT_EQ(TestHost().boxes.size(), 1u);
        EXPECT_EQ(TestHost().boxes[0].title, "Warning");
        EXPECT_EQ(TestHost().boxes[0].buttons, MsgButtons::OkCancel);
        EXPECT_EQ(TestHost().boxes[0].defaultButton, 1);
    }
}

TEST(ElementProperties, ElementsThatLinkToARenamedFileFollowIt) {
    ScratchFolder dir;
    ConvertHero(dir);
    // A link spelled another way (a Windows project) names the same file.
    dir.Write("hero.map.c",
              Replaced(dir.Read("hero.map.c"), "\"hero.til.c\"", "\".\\hero.til.c\""));
    // Read after the link has been respelled, so the comparisons below show only what the rename
    // changes.
    const std::string map = dir.Read("hero.map.c"), list = dir.Read("enemies.lst.c");
    TreeLog log;
    ObserverScope scope(&log);

    const int tileset = FindElement(TYPE_TILESET, "hero");
    ASSERT_EQ(ApplyElementProperties(tileset, WithFile(tileset, "gfx/tiles.til.c")),
              PropertiesOk::Applied);
    // The whole link is replaced, leading ".\" included, and the new name is written with a
    // forward slash.
    EXPECT_EQ(dir.Read("hero.map.c"), Replaced(map, ".\\hero.til.c", "gfx/tiles.til.c"));
    EXPECT_EQ(dir.Read("enemies.lst.c"), Replaced(list, "hero.til.c", "gfx/tiles.til.c"));
    // The map cannot load without its tileset, so this shows that the rewritten link really leads
    // to the moved file.
    EXPECT_TRUE(ReadMap("hero.map.c").loaded);

    // The tileset follows its palette in turn, and the map still loads through both.
    const std::string tiles = dir.Read("gfx/tiles.til.c");
    const int palette = FindElement(TYPE_PALETTE, "hero");
    ASSERT_EQ(ApplyElementProperties(palette, WithFile(palette, "gfx/colours.pal.c")),
              PropertiesOk::Applied);
    // The tileset now lies inside gfx, yet its link reads gfx/colours.pal.c: links are written
    // relative to the project folder, not to the file that holds them.
    EXPECT_EQ(dir.Read("gfx/tiles.til.c"), Replaced(tiles, "hero.pal.c", "gfx/colours.pal.c"));
    EXPECT_TRUE(ReadMap("hero.map.c").loaded);
    // The streamed part is evaluated only when the check fails, that is when there is a box, so
    // reading element 0 is valid there.
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines()[0];
    // A file move alone is reported by its two names, with no removal or add, since the element
    // keeps its place in the tree.
    EXPECT_EQ(log.events, (std::vector<std::string>{"moved hero.til.c to gfx/tiles.til.c",
                                                    "moved hero.pal.c to gfx/colours.pal.c"}));
}

// A compressed map declares its tileset in its own declaration, a binary one in its record:
// both follow a renamed tileset, and the set still loads.
TEST(ElementProperties, CompressedAndBinaryFilesFollowARenamedFile) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "hero.png", 16, 16, Stripes);
    // The dst value becomes the shared name of the map, tileset and palette of a set, so they are
    // looked up below by type plus that name.
    ASSERT_TRUE(RunConversionCommand("-tset src=hero.png dst=packed comp=lz77 comppal=rle"));
    ASSERT_TRUE(RunConversionCommand("-tset src=hero.png dst=raw +bin comp=huff8"));
    fs::create_directory(dir / "gfx");
    const std::string packedMap = dir.Read("packed.map.c");
    const int packed = FindElement(TYPE_TILESET, "packed");
    const int raw = FindElement(TYPE_TILESET, "raw");
    ASSERT_EQ(ApplyElementProperties(packed, WithFile(packed, "gfx/packed.til.c")),
              PropertiesOk::Applied);
    ASSERT_EQ(ApplyElementProperties(raw, WithFile(raw, "gfx/raw.til.bin")), PropertiesOk::Applied);
    EXPECT_EQ(dir.Read("packed.map.c"), Replaced(packedMap, "packed.til.c", "gfx/packed.til.c"));
    // The link of a binary file is kept in the record's storage, so the table is checked here
    // instead of the file's text.
    EXPECT_EQ(Project[FindElement(TYPE_MAP, "raw")].storage.link, "gfx/raw.til.bin");
    // The palettes follow too: the packed tileset names its palette in its text, the raw one in
    // its record.
    const int rawPalette = FindElement(TYPE_PALETTE, "raw");
    ASSERT_EQ(ApplyElementProperties(rawPalette, WithFile(rawPalette, "gfx/raw.pal.bin")),
              PropertiesOk::Applied);
    EXPECT_EQ(Project[FindElement(TYPE_TILESET, "raw")].storage.link, "gfx/raw.pal.bin");
    for (const char* name : {"packed", "raw"}) {
        std::vector<uint32_t> tiles, cells;
        PaletteEntries palette{};
        EXPECT_TRUE(LoadMap(CurrentElementFormat(), &palette, tiles, cells,
                            Project[FindElement(TYPE_MAP, name)])
                        .read)
            << name;
        // The image is 16 by 16 pixels and a cell covers 8 by 8, which gives 2 times 2 cells.
        EXPECT_EQ(cells.size(), 4u) << name;
    }
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines()[0];
}

TEST(ElementProperties, ALinkingFileThatCannotBeWrittenStopsTheRename) {
    // File permissions do not hold back root, so the apply runs as an ordinary user for the
    // read-only file to have an effect.
    const OrdinaryUser user = TestUser();
    ScratchFolder dir;
    if (std::string why = HandFolderTo(user, dir.path()); !why.empty()) {
        GTEST_SKIP() << why;
    }
    ConvertHero(dir);
    // Runs after the conversion, since the new files have to be handed over too. Folders need the
    // execute bit to be entered, and their owner needs write access for a rename to be possible at
    // all.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path())) {
        GiveFileTo(user, entry.path(), entry.is_directory() ? 0755 : 0644);
    }
    // Has to follow the loop, which would set this file back to 0644.
    GiveFileTo(user, dir / "hero.map.c", 0444);
    const std::string map = dir.Read("hero.map.c"), list = dir.Read("enemies.lst.c");

    const int tileset = FindElement(TYPE_TILESET, "hero");
    // The result comes back as an int, 1 for applied and 0 for not. An empty optional means the
    // user could not be switched, which says nothing about the rename.
    std::optional<int> applied = RunAsUser(user, [tileset] {
        return ApplyElementProperties(tileset, WithFile(tileset, "gfx/tiles.til.c")) ==
               PropertiesOk::Applied;
    });
    ASSERT_TRUE(applied.has_value()) << "cannot become uid " << user.uid;
    EXPECT_EQ(*applied, 0);
    EXPECT_TRUE(fs::exists(dir / "hero.til.c"));
    EXPECT_FALSE(fs::exists(dir / "gfx/tiles.til.c"));
    EXPECT_EQ(dir.Read("hero.map.c"), map);
    // The list was writable for this user, so finding it unchanged shows that one unwritable file
    // stops the updates to the others as well.
    EXPECT_EQ(dir.Read("enemies.lst.c"), list);
}

TEST(ElementProperties, ANameAnotherElementHasIsRefusedBeforeTheFileMoves) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("stop1.map.c", "map");
    AppendElement(Record(TYPE_MAP, "stop1", "stop1.map.c"));
    AppendElement(Record(TYPE_MAP, "stop3", "stop3.map.c"));
    AppendElement(Record(TYPE_PALETTE, "stop4", "stop4.pal.c"));
    ElementPropertyFields fields = WithFile(0, "renamed.map.c");
    fields.name = "stop3";
    // The file name was changed in the same fields, so a name check made after the rename would
    // already have moved stop1.map.c.
    EXPECT_EQ(ApplyElementProperties(0, fields), PropertiesOk::Stay);
    fields.name = "stop4";
    // The clash is looked for under the type being applied, not the one the record has now: as a
    // map, stop4 would be free.
    fields.type = 4;  // palette: the name the palette has
    EXPECT_EQ(ApplyElementProperties(0, fields), PropertiesOk::Stay);
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{
                  "Error: The name stop3 is already taken by another map: please choose another "
                  "one.",
                  "Error: The name stop4 is already taken by another palette: please choose "
                  "another one."}));
    EXPECT_EQ(Project[0].name, "stop1");
    EXPECT_EQ(Project[0].file, "stop1.map.c");
    EXPECT_TRUE(fs::exists(dir / "stop1.map.c"));

    // Its own name, or a name only another type has, is free.
    fields.type = 0;
    // With type 0 the record is a map again and no other map is called stop4. The pending file
    // name is applied too, so the rename refused twice above now happens.
    EXPECT_EQ(ApplyElementProperties(0, fields), PropertiesOk::Applied);
    EXPECT_EQ(Project[0].name, "stop4");
    EXPECT_EQ(dir.Read("renamed.map.c"), "map");
}
