/*
 * Checks the project's element table: finding records, adding them with unique names, placing them
 * in folders and in the tree, and telling an observer about changes. The tests share global state,
 * namely Project, DefFolder and the registered observer. AppendElement is used to lay out records
 * at known indexes, while AddElement is the fuller path that numbers clashing names, detects
 * copies and applies default folders. Expected indexes count from 0, so each test needs a table
 * that starts empty.
 */
#include "project/elements.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/recording_host.h"

namespace {
// The type is stored in the flags word, so placement flags are added with |= afterwards; a plain
// assignment would wipe out the type.
Element Record(ElementType type, const std::string& name, const std::string& file = "") {
    Element record;
    record.name = name;
    record.file = file;
    record.flags = type;
    return record;
}

// A folder can itself lie in a place, named by text: another folder or a category word such as
// "maps".
Element FolderRecord(const std::string& name, const std::string& place = "") {
    Element record;
    record.name = name;
    record.flags = FLAG_FOLDER;
    if (!place.empty()) {
        record.folder = place;
        record.flags |= FLAG_IN_FOLDER;
    }
    return record;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Element& record : Project.records) {
        names.push_back(record.name);
    }
    return names;
}

// Records every notification together with the table's size when it arrived.
struct RecordingObserver : ProjectObserver {
    std::vector<std::string> calls;
    void ElementAdded(int index) override { Log("added", index); }
    // Looks up the name in the table, which works only because the call arrives while the record
    // is still there.
    void ElementRemoving(int index) override { Log("removing " + Project[index].name, index); }
    void ElementRenamed(int index) override { Log("renamed", index); }
    void ElementMoved(int index) override { Log("moved", index); }
    void TreeRebuildNeeded() override { calls.push_back("rebuild"); }
    // Writes index, slash, table size: "added 0/1" means index 0 in a table of one record.
    void Log(const std::string& what, int index) {
        calls.push_back(what + " " + std::to_string(index) + "/" + std::to_string(Project.count()));
    }
};
}  // namespace

TEST(Elements, FindElementMatchesTypeAndExactName) {
    AppendElement(Record(TYPE_PALETTE, "pal"));
    AppendElement(Record(TYPE_MAP, "Pal"));
    AppendElement(Record(TYPE_PALETTE, "Pal"));
    // Index 0 differs in case and index 1 in type, so both are passed over.
    EXPECT_EQ(FindElement(TYPE_PALETTE, "Pal"), 2);
    EXPECT_EQ(FindElement(TYPE_PALETTE, "pal"), 0);
    EXPECT_EQ(FindElement(TYPE_TILESET, "Pal"), -1);
}

TEST(Elements, AddElementNumbersClashingNamesPerType) {
    // The files differ, so none of these is a copy. The map keeps "hero" because names clash only
    // within a type; the last tileset finds hero and hero2 taken and becomes hero3.
    AddElement(Record(TYPE_TILESET, "hero", "a.til.c"));
    AddElement(Record(TYPE_TILESET, "hero", "b.til.c"));
    AddElement(Record(TYPE_MAP, "hero", "hero.map.c"));
    AddElement(Record(TYPE_TILESET, "hero", "c.til.c"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"hero", "hero2", "hero", "hero3"}));
    EXPECT_EQ(Project[3].file, "c.til.c");
}

TEST(Elements, AddingACopyMovesTheExistingRecordToTheEnd) {
    AddElement(Record(TYPE_TILESET, "hero", "hero.til.c"));
    AddElement(Record(TYPE_PALETTE, "hero", "hero.pal.c"));
    Project[0].base = "hero.png";  // kept: the stored record is the one that moves
    // Type, name and file match record 0, so nothing new is stored: that record moves behind the
    // palette, from index 0 to 1, and keeps the base which the incoming record lacks.
    AddElement(Record(TYPE_TILESET, "hero", "hero.til.c"));
    ASSERT_EQ(Project.count(), 2);
    EXPECT_EQ(Project[1].Type(), TYPE_TILESET);
    EXPECT_EQ(Project[1].base, "hero.png");

    // The copy found through the numbered name moves too.
    AddElement(Record(TYPE_TILESET, "hero", "other.til.c"));  // becomes hero2
    AddElement(Record(TYPE_PALETTE, "x"));
    // "hero" belongs to another file, so the name moves on to hero2. That record has the same
    // file, which makes this a copy, and hero2 goes behind x.
    AddElement(Record(TYPE_TILESET, "hero", "other.til.c"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"hero", "hero", "x", "hero2"}));

    // In a folder, the folder must match as well to be a copy.
    Element inFolder = Record(TYPE_TILESET, "hero", "hero.til.c");
    inFolder.flags |= FLAG_IN_FOLDER;
    inFolder.folder = "Levels";
    AddElement(inFolder);
    // The table grows from 4 to 5, so the placed record was stored as a new one beside the
    // unplaced hero.
    ASSERT_EQ(Project.count(), 5);
    EXPECT_EQ(Project[4].name, "hero");  // same file, so the name is kept
    EXPECT_EQ(Project[4].folder, "Levels");
}

// Digits at the end count as a number to raise, and taken numbers are skipped: level12 gives
// level14 when level13 exists. A name without a counter, or with 0, continues at 2. If the name is
// nothing but digits, or the run is as long as in tile12345678, the digits stay and a 2 is added.
TEST(Elements, MakeUniqueNameStemAndCounter) {
    struct Case {
        std::vector<std::string> existing;
        std::string name;
        // At most 30 characters. When stem and counter do not fit, the stem loses its last
        // characters: 29 letters plus "10" would make 31, so the final C is dropped.
        std::string expected;
    } cases[] = {
        {{"level12"}, "level12", "level13"},
        {{"level12", "level13"}, "level12", "level14"},
        {{"hero0"}, "hero0", "hero2"},
        {{"free"}, "other", "other"},
        {{"123"}, "123", "1232"},
        {{"tile12345678"}, "tile12345678", "tile123456782"},
        {{"abcdefghijklmnopqrstuvwxyzABCD"},
         "abcdefghijklmnopqrstuvwxyzABCD",
         "abcdefghijklmnopqrstuvwxyzABC2"},
        {{"abcdefghijklmnopqrstuvwxyzAB9", "abcdefghijklmnopqrstuvwxyzAB10"},
         "abcdefghijklmnopqrstuvwxyzAB9",
         "abcdefghijklmnopqrstuvwxyzAB11"},
        // The stem gives way to a counter that grows a digit.
        {{"abcdefghijklmnopqrstuvwxyzABC", "abcdefghijklmnopqrstuvwxyzABC2",
          "abcdefghijklmnopqrstuvwxyzABC3", "abcdefghijklmnopqrstuvwxyzABC4",
          "abcdefghijklmnopqrstuvwxyzABC5", "abcdefghijklmnopqrstuvwxyzABC6",
          "abcdefghijklmnopqrstuvwxyzABC7", "abcdefghijklmnopqrstuvwxyzABC8",
          "abcdefghijklmnopqrstuvwxyzABC9"},
         "abcdefghijklmnopqrstuvwxyzABC",
         "abcdefghijklmnopqrstuvwxyzAB10"},
    };
    for (const Case& c : cases) {
        // Names left from the case before would clash and shift the numbers.
        ResetElements();
        for (const std::string& name : c.existing) {
            AppendElement(Record(TYPE_TILESET, name, "x"));
        }
        Element record = Record(TYPE_TILESET, c.name, "y");
        MakeUniqueName(record, false);
        EXPECT_EQ(record.name, c.expected) << c.name;
        EXPECT_LE(record.name.size(), 30u);
    }
}

TEST(Elements, MakeUniqueNameKeepsANameWhoseRecordHasTheSameFile) {
    AppendElement(Record(TYPE_TILESET, "hero", "hero.til.c"));
    Element record = Record(TYPE_TILESET, "hero", "hero.til.c");
    // With true, a name held by a record with the same file is kept, which is how a copy can be
    // recognised. With false the file does not matter and the name is numbered.
    MakeUniqueName(record, true);
    EXPECT_EQ(record.name, "hero");
    MakeUniqueName(record, false);
    EXPECT_EQ(record.name, "hero2");
}

TEST(Elements, AddElementAppliesTheDefaultFolderCutToTheField) {
    DefFolder[TYPE_MAP] = "Levels";
    // Longer than the field, which holds 32 characters, so the folder name is stored cut.
    DefFolder[TYPE_PALETTE] = std::string(40, 'p');
    AddElement(Record(TYPE_MAP, "level1"));
    AddElement(Record(TYPE_PALETTE, "pal"));
    // Already placed, so the default folder for maps must not replace its own.
    Element placed = Record(TYPE_MAP, "level2");
    placed.flags |= FLAG_IN_FOLDER;
    placed.folder = "cartes";
    AddElement(placed);
    AddElement(Record(TYPE_TILESET, std::string(40, 't')));
    EXPECT_TRUE(Project[0].InFolder());
    EXPECT_EQ(Project[0].folder, "Levels");
    EXPECT_EQ(Project[1].folder, std::string(32, 'p'));
    EXPECT_EQ(Project[2].folder, "cartes");
    // No default folder was set for tilesets, so the record stays unplaced; its 40-character name
    // is cut to 30.
    EXPECT_FALSE(Project[3].InFolder());
    EXPECT_EQ(Project[3].name, std::string(30, 't'));
}

TEST(Elements, ObserverHearsAboutItemsBeforeRecordsLeave) {
    RecordingObserver observer;
    SetProjectObserver(&observer);
    AddElement(Record(TYPE_TILESET, "hero", "hero.til.c"));
    AddElement(Record(TYPE_PALETTE, "pal"));
    // A copy, seen by the observer as a removal followed by an add. The removal is logged with 2
    // records because it is announced before the record leaves.
    AddElement(Record(TYPE_TILESET, "hero", "hero.til.c"));
    // The copy moved hero to the end, so index 0 is now pal.
    RemoveElement(0);
    // The observer is a local, so it is unregistered before it goes out of scope. The add that
    // follows must leave no entry.
    SetProjectObserver(nullptr);
    AddElement(Record(TYPE_PALETTE, "quiet"));
    EXPECT_EQ(observer.calls,
              (std::vector<std::string>{"added 0/1", "added 1/2", "removing hero 0/2", "added 1/2",
                                        "removing pal 0/2"}));
}

TEST(Elements, PlacementAndBuildOrder) {
    // Its parent Top comes later, so the build order cannot simply follow the indexes: Sub is put
    // off until Top is placed and ends up last.
    AppendElement(FolderRecord("Sub", "Top"));      // 0: before its parent
    AppendElement(Record(TYPE_MAP, "m"));           // 1
    AppendElement(FolderRecord("Top"));             // 2
    AppendElement(FolderRecord("InMaps", "maps"));  // 3
    Element stray = Record(TYPE_PALETTE, "p");
    stray.flags |= FLAG_IN_FOLDER;
    // Names no folder and no category, so the record falls back to the category of its type.
    stray.folder = "Nowhere";
    AppendElement(stray);                           // 4
    AppendElement(Record(TYPE_BAD, "bad"));         // 5
    // A folder that names itself lands at the top level, unlike the longer cycle of A and B, where
    // neither parent is ever placed.
    AppendElement(FolderRecord("Self", "Self"));    // 6
    AppendElement(FolderRecord("A", "B"));          // 7: A and B hold each other
    AppendElement(FolderRecord("B", "A"));          // 8
    AppendElement(FolderRecord("Root", "racine"));  // 9

    using P = TreeParent;
    // The three values are the kind of parent, the category's type and the folder's index; a
    // category parent has index -1. P{} is the result for records at the top level.
    EXPECT_EQ(ParentOf(0), (P{P::Folder, TYPE_NONE, 2}));
    EXPECT_EQ(ParentOf(1), (P{P::Category, TYPE_MAP, -1}));
    EXPECT_EQ(ParentOf(2), P{});
    // The text "maps" is a category word, so the folder hangs under the map category without any
    // folder record of that name.
    EXPECT_EQ(ParentOf(3), (P{P::Category, TYPE_MAP, -1}));
    EXPECT_EQ(ParentOf(4), (P{P::Category, TYPE_PALETTE, -1}));
    EXPECT_EQ(ParentOf(5), P{});
    EXPECT_EQ(ParentOf(6), P{});
    EXPECT_EQ(ParentOf(9), P{});
    // A cycle stays out of the tree; the rebuild still ends.
    EXPECT_EQ(TreeBuildOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 9, 0}));
}

TEST(Elements, TypeSpellingsAndCategories) {
    // French and English spellings both lead to the same type, but case counts: "Map" is not
    // recognised.
    EXPECT_EQ(TypeFromName("carte"), TYPE_MAP);
    EXPECT_EQ(TypeFromName("map"), TYPE_MAP);
    EXPECT_EQ(TypeFromName("liste"), TYPE_LIST);
    EXPECT_EQ(TypeFromName("bad"), TYPE_BAD);
    EXPECT_EQ(TypeFromName("Map"), std::nullopt);
    EXPECT_STREQ(TypeNameInProjectFile(TYPE_MAP), "map");
    EXPECT_STREQ(TypeNameInProjectFile(TYPE_NONE), "aucun");
    EXPECT_STREQ(TypeNameFrench(TYPE_LIST), "liste");
    EXPECT_STREQ(CategoryFrenchWord(TYPE_TILESET), "mosaiques");
    EXPECT_EQ(CategoryFromWord("Maps"), std::nullopt);
    // The label is what follows the backslash; a name without one is shown whole.
    EXPECT_EQ(TreeLabel("Rep1\\Test"), "Test");
    EXPECT_EQ(TreeLabel("Plain"), "Plain");
}
