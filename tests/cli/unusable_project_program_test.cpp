// Projects the real program cannot use whole: a damaged project file, a project in a folder
// that does not exist, a file that is no project. Each run says which file and why, exits 1 and
// writes nothing anywhere: no C file, no project, no backup copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// In a 16 x 8 image this makes two 8 x 8 tiles, the left one plain red and the right one plain
// blue.
uint32_t TwoColours(int x, int) {
    return x < 8 ? Rgb(255, 0, 0) : Rgb(0, 0, 255);
}

// Changes only the first match, in its own copy of the text. When from is missing the test is
// marked failed but goes on with the text unchanged, since replace at npos would throw.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The number (from 1) of the line on which what starts.
int LineOf(const std::string& text, const std::string& what) {
    std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) +
           1;
}
}  // namespace

TEST(UnusableProjectProgram, BlanksAroundTheWordsKeepTheElements) {
    ScratchFolder folder;
    WritePng(folder / "hero.png", 16, 8, TwoColours);
    ASSERT_EQ(RunTessellatrix({"game.kpj", "-tset src=hero"}, folder.path()).status, 0);
    const std::string saved = folder.Read("game.kpj");
    const std::vector<std::string> elements = ProjectElements(saved);
    // The tileset, the palette and the map of the one conversion.
    ASSERT_EQ(elements.size(), 3u);
    for (const char* sectionLine :
         {" .section files \r\n", " .section  files\r\n", "\t.section files\t\r\n"}) {
        // Each variant is made from the project as first saved, not from what the previous round
        // left, so the odd blanks never add up.
        folder.Write("game.kpj", Replaced(saved, " .section files\r\n", sectionLine));
        ProgramResult result = RunTessellatrix({"game.kpj", "gba.align 4"}, folder.path());
        EXPECT_EQ(result.status, 0) << sectionLine << result.err;
        // Elements are compared rather than bytes, because the run itself changes a setting in the
        // project.
        EXPECT_EQ(ProjectElements(folder.Read("game.kpj")), elements) << sectionLine;
    }
}

TEST(UnusableProjectProgram, ADamagedProjectIsNotRewritten) {
    ScratchFolder folder;
    WritePng(folder / "hero.png", 16, 8, TwoColours);
    ASSERT_EQ(RunTessellatrix({"game.kpj", "-tset src=hero"}, folder.path()).status, 0);
    const std::string saved = folder.Read("game.kpj");
    // The messages give the resolved path, so a scratch folder reached through a symbolic link has
    // to be resolved here too.
    const std::string path = (fs::canonical(folder.path()) / "game.kpj").string();
    const std::string end = " End\r\n\r\n#Section";
    // The junk literals are split before ELF because a hex escape takes in every hex digit that
    // follows, and E is one.
    struct Case {
        const char* what;
        std::string bytes;
        // The part of the message between the project's path and the final full stop.
        std::string reason;
    } cases[] = {
        {"a misspelt key", Replaced(saved, "  Element: hero\r\n", "  Elemnt: hero\r\n"),
         "line " + std::to_string(LineOf(saved, "  Element: hero\r\n")) +
             ", \"  Elemnt: hero\", is not understood in the files section"},
        {"junk after the header",
         "#Fichier de projet Tessellatrix\r\n\x7F"
         "ELF\r\n" +
             saved,
         "line 2, \"\x7F"
         "ELF\", is outside every section"},
        {"a file cut short", saved.substr(0, saved.find(end)),
         "it ends at line " + std::to_string(LineOf(saved, end) - 1) +
             " inside the files section, before its End line (the file looks cut short)"},
    };
    for (const Case& c : cases) {
        folder.Write("game.kpj", c.bytes);
        const auto before = Snapshot(folder.path());
        // One command converts to a new output name, so a stray write would show as added files;
        // the other only changes a setting. Both must leave the same snapshot.
        for (const char* rest : {"-tset src=hero dst=other", "gba.align 4"}) {
            ProgramResult result = RunTessellatrix({"game.kpj", rest}, folder.path());
            EXPECT_EQ(result.status, 1) << c.what << " " << rest;
            // Compared whole, so any further message fails the test too.
            EXPECT_EQ(result.err,
                      "Error: Unable to read the project file " + path + ": " + c.reason + ".\n")
                << c.what << " " << rest;
            EXPECT_EQ(Snapshot(folder.path()), before) << c.what << " " << rest;
        }
    }
}

TEST(UnusableProjectProgram, NothingIsWrittenForAProjectThatCannotBeUsed) {
    ScratchFolder root;
    fs::create_directory(root / "work");
    WritePng(root / "hero.png", 16, 8, TwoColours);
    const std::string top = fs::canonical(root.path()).string();
    struct Case {
        std::vector<std::string> arguments;
        // All of the expected error output. Paths appear resolved: ../nodir/p.kpj, given from
        // work, is named as nodir/p.kpj under the root.
        std::string err;
    } cases[] = {
        {{"../nodir/p.kpj", "-tset src=../hero"},
         "Error: Unable to use the project " + top + "/nodir/p.kpj: its folder " + top +
             "/nodir does not exist.\n"},
        {{"../nodir/p.kpj", "gba.align 4"},
         "Error: Unable to use the project " + top + "/nodir/p.kpj: its folder " + top +
             "/nodir does not exist.\n"},
        {{"../hero.png/p.kpj", "-tset src=../hero"},
         "Error: Unable to use the project " + top + "/hero.png/p.kpj: " + top +
             "/hero.png is not a folder.\n"},
        {{"../hero.png", "-tset src=hero"},
         "Error: None of the built-in filters can load the project file.\nTessellatrix will now "
         "start with a new (empty) project.\nError: Unable to read the project file " +
             top + "/hero.png: it holds no project.\n"},
    };
    for (const Case& c : cases) {
        // Taken of the root, not of work, so that a file written beside or above the working
        // folder is noticed as well.
        const auto before = Snapshot(root.path());
        ProgramResult result = RunTessellatrix(c.arguments, root / "work");
        EXPECT_EQ(result.status, 1) << c.arguments[0];
        EXPECT_EQ(result.err, c.err) << c.arguments[0];
        EXPECT_EQ(Snapshot(root.path()), before) << c.arguments[0];
    }
}

TEST(UnusableProjectProgram, OutputsOutsideTheProjectsFolderStayAllowed) {
    ScratchFolder root;
    fs::create_directory(root / "proj");
    fs::create_directory(root / "art");
    WritePng(root / "art" / "hero.png", 16, 8, TwoColours);
    // The source is found from the project's folder, not from the working folder: ../art/hero
    // starts at proj and leads to art under the root.
    ProgramResult result = RunTessellatrix({"proj/p.kpj", "-tset src=../art/hero"}, root.path());
    ASSERT_EQ(result.status, 0) << result.err;
    // The output goes beside the image, although the project lies in another folder.
    EXPECT_TRUE(fs::exists(root / "art" / "hero.til.c"));
    EXPECT_EQ(ProjectElements(root.Read("proj/p.kpj")).size(), 3u);
}
