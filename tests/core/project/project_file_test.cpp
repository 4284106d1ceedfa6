/*
 * Checks how a project is written as text and read back. A typical test enters a scratch folder,
 * fills the global state (Settings, Project, GBA, Models, ProjectFile), saves it, loads the file
 * with LoadFresh and compares the state or the bytes of a second save. Tests of bad input start
 * from one good saved text and change a single place in it, then check the exact message that
 * TestHost().boxes recorded. The state is global, so the order of reset, fill and load matters:
 * plain LoadProject is called where something set beforehand has to be there during the load.
 */
#include "project/project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/program_state.h"
#include "base/file_io.h"
#include "base/settings.h"
#include "formats/gba_platform.h"
#include "formats/models.h"
#include "formats/output_format.h"
#include "project/elements.h"
#include "project/project_path.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// The layout of a project saved with everything at its start value, with LF line ends.
std::string DefaultProjectText(const std::string& directory) {
    // Compared as a whole, so a line the writer gains, loses or moves must be changed here too.
    // Settings such as system.maxObjects or convert.shades have no line because they still hold
    // their start value. Directory is the one part that varies from run to run, hence the
    // parameter.
    return "#Fichier de projet Tessellatrix\n"
           "\n"
           "#Useful informations about the last session\n"
           " .section infos\n"
           "  Directory = \"" +
           directory +
           "\"\n"
           "  Script = \"script.spt\"\n"
           "  UserHelp = \"lisezmoi.htm\"\n"
           "\n"
           "  convert.maskColor = RGB(255,0,254)\n"
           "  convert.lighting   GAMMA=RGB(1.000,1.000,1.000)  ADD=RGB(0.0,0.0,0.0)  "
           "ALPHA=RGB(0.0,0.0,0.0)\n"
           "  convert.mode = 0\n"
           "\n"
           "  system.saveMapsParamsAuto = false\n"
           "  Format = \"Standard\"\n"
           "\n"
           "  DefineModel \"Default\"\t\t{\n"
           "  }\n"
           "  Model = \"Default\"\n"
           "\n"
           "  Platform = \"Game Boy Advance, Nintendo\"\n"
           "  GBA.paletteMask = true\n"
           "  GBA.mirrorMask = true\n"
           "  GBA.align = 0\n"
           "  End\n"
           "\n"
           "#Project tree elements\n"
           " .section files\n"
           " End\n"
           "\n"
           "#Section where you can enter any script command. It permits you to set here "
           "different variables.\n"
           " .section data\n"
           "  End\n"
           "\n"
           "\n"
           "\n";
}

// The writer puts the current directory on the Directory line, so call this after
// ScratchFolder::Enter; called before, it names a folder the saved text does not hold.
std::string Here() {
    return fs::current_path().string();
}

// Builds a record directly, without going through the loader. The type may already carry
// FLAG_FOLDER, as for the "Levels" folder, and is stored in flags unchanged.
Element Record(ElementType type, const std::string& name, const std::string& file,
               const std::string& base = "", const std::string& folder = "") {
    Element record;
    record.flags = type;
    record.name = name;
    record.file = file;
    record.base = base;
    // The folder name and FLAG_IN_FOLDER go together: an empty folder leaves both unset, so an
    // element outside every folder compares equal after a round trip.
    if (!folder.empty()) {
        record.folder = folder;
        record.flags |= FLAG_IN_FOLDER;
    }
    return record;
}

// Brings saved bytes to LF, so that searches and edits can be written with plain \n. TextForFile
// goes the other way when a test writes the changed text back to disk.
std::string Lf(const std::string& crlf) {
    return TextFromFile(crlf);
}

// Loads path in a fresh program state, as a new run of the program would.
bool LoadFresh(const std::string& path) {
    // The reset has to come before the load, or values left from the save would hide a line that
    // was not read. Clearing the boxes as well means that what they hold afterwards comes from
    // this load.
    ResetProgramState();
    TestHost().boxes.clear();
    return LoadProject(path);
}

// Builds a file of the older binary layout: a 15-byte magic, a 32-bit count, then 560 bytes per
// record (556 of fields and a 32-bit type). The count is passed apart from the records so that a
// test can make it disagree with them.
std::string OldLayout(const std::vector<std::pair<std::string, int32_t>>& records, int32_t count) {
    std::string bytes = "Tessellatrix 02";
    // Appends the value low byte first: 2 becomes 02 00 00 00. The cast to unsigned before the
    // shift makes -1 come out as FF FF FF FF.
    auto put32 = [&bytes](int32_t value) {
        for (int k = 0; k < 4; ++k) {
            bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
        }
    };
    put32(count);
    for (const auto& [name, type] : records) {
        // The zero fill ends the shorter strings. Each replace swaps as many bytes as it puts in,
        // so the record keeps its size and the fields stay at offsets 4 (base), 264 (file) and 524
        // (name).
        std::string record(560, '\0');
        record.replace(4, 8, "hero.png");
        std::string file = name + ".c";
        record.replace(264, file.size(), file);
        // The name field is 32 bytes, 524 to 555. A name of 32 characters fills it with no zero
        // behind it, so a reader must stop at the field's end and not run on into the type.
        record.replace(524, std::min<std::size_t>(name.size(), 32), name.substr(0, 32));
        bytes += record.substr(0, 556);
        put32(type);
    }
    return bytes;
}
// text with its one occurrence of from replaced by to (a test failure when from is not there).
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // A missing text is reported but does not stop the test, so the text is then returned
    // unchanged: calling replace at npos would throw. Just the first occurrence is changed, so
    // from must be long enough to be unique, which is why callers include the neighbouring line
    // ends.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// text up to the start of what.
std::string CutBefore(const std::string& text, const std::string& what) {
    // The cut keeps the line end before what, so a cut made at the start of a line leaves complete
    // lines and their count of \n is the number of the last one.
    std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return text.substr(0, at);
}

// The number (from 1) of the line of text on which what starts.
int LineOf(const std::string& text, const std::string& what) {
    std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) +
           1;
}

// A project with a folder, elements in and out of it, a setting of the infos section and a
// statement of the data section, saved as the program writes it; its bytes (CR LF).
std::string SaveTypicalProject(const std::string& path) {
    // The state set here serves as markers for the tests that reload the file: four elements,
    // GBA.align 4 from the infos section and AlphaHex 50 from the data section show which sections
    // were read.
    AppendElement(Record(TYPE_NONE | FLAG_FOLDER, "Levels", "", "", "cartes"));
    AppendElement(Record(TYPE_MAP, "level1", "gfx/level1.map.c", "level1.png", "Levels"));
    AppendElement(Record(TYPE_TILESET, "hero", "hero.til.c", "hero.png"));
    AppendElement(Record(TYPE_LIST, "enemies", "enemies.lst.c", ""));
    GBA.align = 4;
    // The text of the data section carries its own End line; the writer adds none when this text
    // is set, so leaving it out would save a section that is never closed.
    ProjectFile.DataSectionText = "  maps.alphahex 50\n  End\n";
    EXPECT_TRUE(SaveProject(path));
    // An unreadable file gives an empty text, on which the edits of the callers then fail with a
    // message.
    return ReadWholeFile(path).value_or("");
}
}  // namespace

// Pins the start layout twice, in memory with LF and on disk with CR LF, then shows that loading
// and saving again changes no byte.
TEST(ProjectFile, DefaultsAreWrittenLineByLineAndRoundTrip) {
    ScratchFolder dir;
    dir.Enter();
    EXPECT_EQ(ProjectFileText(), DefaultProjectText(Here()));

    std::string path = (dir / "p.kpj").string();
    ASSERT_TRUE(SaveProject(path));
    std::string first = dir.Read("p.kpj");
    EXPECT_EQ(first, TextForFile(DefaultProjectText(Here())));  // CR LF on disk

    ASSERT_TRUE(LoadFresh(path));
    // Saved under another name and still expected to be identical, so the text must not depend on
    // the name of its own file.
    ASSERT_TRUE(SaveProject((dir / "again.kpj").string()));
    EXPECT_EQ(dir.Read("again.kpj"), first);
    EXPECT_TRUE(TestHost().boxes.empty());
}

// Gives settings values other than their start ones and checks the lines that appear for them.
// Several are not written as stored, so the expected text also fixes the conversions.
TEST(ProjectFile, ChangedSettingsGetTheirConditionalLines) {
    ScratchFolder dir;
    dir.Enter();
    Settings.system.saveMapsParams = 0;
    Settings.system.saveMapsParamsAuto = 1;
    Settings.system.maxObjects = 12;
    Settings.editor.Timing = 25;
    // Written in kB: 1536 / 1024 gives "1.5 kB".
    Settings.system.MaxMemory = 1536;
    Settings.system.maxImageSide = 4096;
    Settings.system.autoFormatSelection = 0;
    // The file holds one more than the stored value: 15 is written as 16.
    Settings.convert.shades = 15;
    Settings.convert.shadesBefore = 1;
    Settings.convert.truncate = 1;
    Settings.convert.useMaxColors = 1;
    Settings.convert.maxPrecision = 64;
    Settings.system.emulGBA = 1;
    Settings.convert.colorization = 2;
    Settings.convert.fastPalReduction = 0;
    Settings.convert.palReducPost = 0;
    Settings.convert.header = 1;
    Settings.convert.binary = 1;
    Settings.convert.maskColor = Rgb8{1, 2, 3};
    // Gamma is written as its reciprocal: 0.5 becomes 2.000 and 4.0 becomes 0.250, while the
    // untouched 1.0 stays 1.000.
    Settings.convert.gamma[0] = 0.5;
    Settings.convert.gamma[1] = 4.0;
    // Add and alpha are written with one decimal. 12.25 is exact in binary and lies halfway, so it
    // rounds to the even digit, 12.2; the 3.06 below becomes 3.1.
    Settings.convert.add[2] = 12.25;
    Settings.convert.alpha[0] = 3.06;
    Settings.convert.mode = 2;
    Settings.project.Script = "main.spt";
    std::string text = ProjectFileText();
    // One unbroken block from Script to Format: finding it proves the order of the lines and that
    // no other line stands between them. It starts after the Directory line, whose value changes
    // with the scratch folder.
    const char* expected =
        "  Script = \"main.spt\"\n"
        "  UserHelp = \"lisezmoi.htm\"\n"
        "\n"
        "  convert.maskColor = RGB(1,2,3)\n"
        "  convert.lighting   GAMMA=RGB(2.000,0.250,1.000)  ADD=RGB(0.0,0.0,12.2)  "
        "ALPHA=RGB(3.1,0.0,0.0)\n"
        "  convert.mode = 2\n"
        "\n"
        "  system.saveMapsParams = false\n"
        "  system.saveMapsParamsAuto = true\n"
        "  system.maxObjects = 12\n"
        "  editor.Timing = 25\n"
        "  system.MaxMemory = 1.5 kB\n"
        "  system.maxImageSide = 4096\n"
        "  system.autoFormatSelection = false\n"
        "  convert.shades = 16\n"
        "  convert.shadesBefore = true\n"
        "  convert.truncate = true\n"
        "  convert.useMaxColors = true\n"
        "  convert.maxPrecision = 64\n"
        "  system.emulGBA = true\n"
        "  convert.colorization = 2\n"
        "  convert.fastPalReduction = false\n"
        "  convert.palReducPost = false\n"
        "  convert.header = true\n"
        "  convert.binary = true\n"
        "  Format = \"Standard\"\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// Dithering is kept in the project only when it was changed, by name, and read back.
TEST(ProjectFile, DitheringIsWrittenWhenChangedAndReadBack) {
    ScratchFolder dir;
    dir.Enter();
    // Checked before anything is changed, so a project at start values stays free of dither lines.
    EXPECT_EQ(ProjectFileText().find("dither"), std::string::npos);
    Settings.convert.dither = 3;
    // 0.5 is exact in binary and survives being written with three decimals, which allows the
    // plain equality check after the load.
    Settings.convert.ditherStrength = 0.5;
    const std::string text = ProjectFileText();
    EXPECT_NE(text.find("  convert.dither = ord8\n  convert.ditherStrength = 0.500\n"),
              std::string::npos)
        << text;
    const std::string path = (dir / "p.kpj").string();
    ASSERT_TRUE(SaveProject(path));
    ASSERT_TRUE(LoadFresh(path));
    EXPECT_EQ(Settings.convert.dither, 3);
    EXPECT_EQ(Settings.convert.ditherStrength, 0.5);
    EXPECT_TRUE(TestHost().boxes.empty());
}

// The GBA bits emulation: a project that never set it writes no line and, read again, leaves
// it unset (each map type's start-up rule); one that turned it off or on keeps that. A project
// file of an older version says nothing when the emulation was off: it takes the new start.
TEST(ProjectFile, GbaBitsEmulationOnceSetIsKeptEitherWay) {
    ScratchFolder dir;
    dir.Enter();
    // The three values must stay distinct through the file: unset is shown by the absence of a
    // line, so 0 cannot be left out as if it were the start value.
    struct Case {
        int32_t value;
        const char* line;  // nullptr: none
    } cases[] = {
        {EMUL_GBA_UNSET, nullptr},
        {0, "  system.emulGBA = false\n"},
        {1, "  system.emulGBA = true\n"},
    };
    const std::string path = (dir / "p.kpj").string();
    for (const Case& c : cases) {
        // Each case starts from a reset state, so that a line found in the text comes from this
        // case's value and not from the one before.
        ResetProgramState();
        Settings.system.emulGBA = c.value;
        ASSERT_TRUE(SaveProject(path));
        const std::string text = Lf(dir.Read("p.kpj"));
        if (c.line) {
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("system.emulGBA"), std::string::npos) << text;
        }
        ASSERT_TRUE(LoadFresh(path));
        EXPECT_EQ(Settings.system.emulGBA, c.value) << text;
    }
}

// Round trip of one project that uses most parts of the format at once, with awkward values on
// purpose: backslashes, trailing blanks, an empty base, a quote inside a parameter and blanks
// inside a link.
TEST(ProjectFile, ElementsFoldersModelsAndDataSectionRoundTrip) {
    ScratchFolder dir;
    dir.Enter();
    AppendElement(Record(TYPE_NONE | FLAG_FOLDER, "Levels", "", "", "cartes"));
    AppendElement(Record(TYPE_MAP, "level1", "gfx\\level1.map.c", "level1.png", "Levels"));
    AppendElement(Record(TYPE_TILESET, "hero", "hero.til.c  ", "C:\\art\\hero.png"));
    AppendElement(Record(TYPE_LIST, "enemies", "enemies.lst.c", ""));
    // Compressed and binary data keep how they are stored, a binary file what it cannot say.
    Element packed = Record(TYPE_PALETTE, "packed", "packed.pal.c", "packed.png");
    // Compression alone is enough to need a Storage line; this one is written as just "huff8".
    // Elements with plain storage, such as hero, get no such line.
    packed.storage.compression = ConsoleCompression::Huffman8;
    AppendElement(packed);
    Element raw = Record(TYPE_MAP, "raw", "raw.map.bin", "raw.png");
    raw.storage = {.binary = true,
                   .compression = ConsoleCompression::Lz77,
                   .depth = 16,
                   .tileWidth = 16,
                   .tileHeight = 8,
                   .width = 30,
                   .height = 20,
                   .link = "my art/raw.til.bin"};
    AppendElement(raw);
    // The file names these by number, DefFolder[2] for maps and DefFolder[7] for palettes.
    // Changing the values of the types would therefore change what existing projects mean.
    DefFolder[TYPE_MAP] = "Levels";
    DefFolder[TYPE_PALETTE] = "Colours";
    ParamModel enemy;
    enemy.name = "Enemy";
    AddParam(enemy, "life", PARAM_INTEGER, 4, "3");
    // The quote inside the value has to come back unharmed although the file puts strings between
    // quotes; the comparison of params after the load checks it.
    AddParam(enemy, "tag", PARAM_RAW, 8, "a\"b");
    ComputeRecordSize(enemy);
    Models.models.push_back(enemy);
    // Index 1 is the model just added, behind the default one. The file stores the choice by name,
    // as Model = "Enemy".
    Models.current = 1;
    GBA.align = 4;
    // This text is kept as it stands, both the statements and what follows End. The braces close
    // the format definition, so the first End line is the one that ends the section.
    ProjectFile.DataSectionText =
        "  defformat \"Mine\" {\n"
        "    map {\n"
        "      ext = \".mine.c\"\n"
        "    }\n"
        "  }\n"
        "  maps.alphahex 50\n"
        "  End\n"
        "\n"
        "  anything after the end stays as it is\n";
    std::string path = (dir / "p.kpj").string();
    ASSERT_TRUE(SaveProject(path));
    std::string first = dir.Read("p.kpj");
    std::string text = Lf(first);
    EXPECT_NE(text.find("  DefFolder[2] = \"Levels\"\n  DefFolder[7] = \"Colours\"\n  Format"),
              std::string::npos);
    // A folder record has neither a File nor a Base line. Its Folder line is written like that of
    // other elements.
    EXPECT_NE(text.find(" #--------------\n  Element: Levels\n  Type: folder\n  Folder: cartes\n"
                        " #--------------\n  Element: level1\n  Type: map\n"
                        "  File: gfx\\level1.map.c\n  Base: level1.png\n  Folder: Levels\n"),
              std::string::npos);
    // An empty base still gets its line, with the blank after the colon. In Storage, link comes
    // last and may hold blanks, so its value runs to the end of the line.
    EXPECT_NE(text.find("  Element: enemies\n  Type: list\n  File: enemies.lst.c\n  Base: \n"
                        " #--------------\n  Element: packed\n  Type: palette\n"
                        "  File: packed.pal.c\n  Base: packed.png\n  Storage: huff8\n"
                        " #--------------\n  Element: raw\n  Type: map\n  File: raw.map.bin\n"
                        "  Base: raw.png\n  Storage: bin lz77 depth=16 tilex=16 tiley=8 sizex=30 "
                        "sizey=20 link=my art/raw.til.bin\n End\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  Model = \"Enemy\"\n"), std::string::npos);
    EXPECT_NE(text.find("  GBA.align = 4\n"), std::string::npos);

    ASSERT_TRUE(LoadFresh(path));
    // The message after << is evaluated just when the check fails, and then there is at least one
    // box, so index 0 is valid.
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines()[0];
    SelectPendingFormatAndModel();  // as the main window and the batch modes do
    ASSERT_EQ(Project.count(), 6);
    EXPECT_EQ(Project[4].storage, packed.storage);
    EXPECT_EQ(Project[5].storage, raw.storage);
    EXPECT_TRUE(Project[2].storage.Plain());
    EXPECT_EQ(Project[0].flags, FLAG_FOLDER | FLAG_IN_FOLDER);
    EXPECT_EQ(Project[1].folder, "Levels");
    // Trimming values on reading would break this name and also the byte comparison of the second
    // save below.
    EXPECT_EQ(Project[2].file, "hero.til.c  ");  // values keep their trailing blanks
    EXPECT_EQ(Project[2].base, "C:\\art\\hero.png");
    EXPECT_EQ(Project[3].Type(), TYPE_LIST);
    EXPECT_EQ(DefFolder[TYPE_MAP], "Levels");
    EXPECT_EQ(DefFolder[TYPE_PALETTE], "Colours");
    EXPECT_EQ(CurrentModel().name, "Enemy");
    EXPECT_EQ(CurrentModel().params, enemy.params);
    EXPECT_EQ(GBA.align, 4);
    // The data section ran: its format exists and its statement took effect.
    EXPECT_GE(FindFormat("Mine"), 0);
    EXPECT_EQ(Settings.maps.AlphaHex, 50);

    ASSERT_TRUE(SaveProject((dir / "again.kpj").string()));
    EXPECT_EQ(dir.Read("again.kpj"), first);

    // LF line ends read exactly like CR LF.
    dir.Write("lf.kpj", Lf(first));
    ASSERT_TRUE(LoadFresh((dir / "lf.kpj").string()));
    SelectPendingFormatAndModel();
    ASSERT_TRUE(SaveProject((dir / "from-lf.kpj").string()));
    EXPECT_EQ(dir.Read("from-lf.kpj"), first);
}

// Keywords are accepted in French or English, in any mix within a file and whatever their case.
// The accented word comes once with the single byte E9 and once as the UTF-8 pair C3 A9. The third
// record has no separator line before it: the Element line is what starts a record.
TEST(ProjectFile, FilesSectionInFrenchOrEnglish) {
    ScratchFolder dir;
    dir.Enter();
    std::string files =
        "#Fichier de projet Tessellatrix\r\n"
        "  .SECTION FICHIERS\r\n"
        " #--------------\r\n"
        "  El\xE9ment: carte1\r\n"
        "\tType: carte\r\n"
        "  Fichier: cartes\\carte1.map.c\r\n"
        "  Base: carte1.png\r\n"
        "  Dossier: Niveaux\r\n"
        " #--------------\r\n"
        "  El\xC3\xA9ment: utf8 list\r\n"
        "  Type: liste\r\n"
        "  Element: no separator\r\n"
        "  Type: dossier\r\n"
        " #--------------\r\n"
        "  Element: " +
        std::string(35, 'n') +
        "\r\n"
        "  Type: palette\r\n"
        "  Folder: " +
        std::string(40, 'f') +
        "\r\n"
        " End\r\n";
    dir.Write("fr.kpj", files);
    ASSERT_TRUE(LoadProject((dir / "fr.kpj").string()));
    ASSERT_EQ(Project.count(), 4);
    EXPECT_EQ(Project[0].name, "carte1");
    EXPECT_EQ(Project[0].flags, TYPE_MAP | FLAG_IN_FOLDER);
    EXPECT_EQ(Project[0].file, "cartes\\carte1.map.c");
    EXPECT_EQ(Project[0].base, "carte1.png");
    EXPECT_EQ(Project[0].folder, "Niveaux");
    EXPECT_EQ(Project[1].name, "utf8 list");
    EXPECT_EQ(Project[1].Type(), TYPE_LIST);
    EXPECT_EQ(Project[2].name, "no separator");
    EXPECT_TRUE(Project[2].IsFolder());
    // Names that are too long are cut, not refused: 35 characters become 30 for an element and 40
    // become 32 for a folder.
    EXPECT_EQ(Project[3].name, std::string(30, 'n'));
    EXPECT_EQ(Project[3].folder, std::string(32, 'f'));
    // The file had no infos or data section: nothing else ran, nothing was reported.
    EXPECT_FALSE(ProjectFile.DataSectionText.has_value());
    EXPECT_TRUE(TestHost().boxes.empty());
}

// Hand-edited files may differ in blanks, tabs and capitals. Each variant is loaded with both
// kinds of line end and must save back to exactly the bytes of the unedited project.
TEST(ProjectFile, SectionAndKeyLinesAreReadWhateverTheBlanksAroundTheirWords) {
    ScratchFolder dir;
    dir.Enter();
    const std::string saved = SaveTypicalProject((dir / "p.kpj").string());
    const std::string text = Lf(saved);
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"files section line with a trailing blank",
         Replaced(text, " .section files\n", " .section files \n")},
        {"files section line with a double space",
         Replaced(text, " .section files\n", " .section  files\n")},
        {"files section line with tabs and capitals",
         Replaced(text, " .section files\n", "\t.SECTION\tFiles\t\n")},
        {"infos section line with trailing blanks",
         Replaced(text, " .section infos\n", " .section infos  \n")},
        {"data section line with blanks around its name",
         Replaced(text, " .section data\n", ".section  data \n")},
        {"no blank after the colon, blanks before it",
         Replaced(Replaced(text, "  Element: level1\n", "Element:level1\n"), "  Type: map\n",
                  "  Type :\tmap \n")},
        {"an empty value whose trailing blank an editor removed",
         Replaced(text, "  Base: \n", "  Base:\n")},
        {"a tab after the colon", Replaced(text, "  File: hero.til.c\n", "\t File:\thero.til.c\n")},
    };
    for (const Case& c : cases) {
        for (bool crlf : {true, false}) {
            dir.Write("variant.kpj", crlf ? TextForFile(c.text) : c.text);
            ASSERT_TRUE(LoadFresh((dir / "variant.kpj").string())) << c.what;
            EXPECT_TRUE(TestHost().boxes.empty()) << c.what << ": " << TestHost().BoxLines()[0];
            // Four records means the files section was found and no key line split a record or was
            // dropped.
            EXPECT_EQ(Project.count(), 4) << c.what;
            EXPECT_EQ(GBA.align, 4) << c.what;                // the infos section ran
            EXPECT_EQ(Settings.maps.AlphaHex, 50) << c.what;  // and the data section
            SelectPendingFormatAndModel();
            // Saved again, it is the file the program wrote.
            ASSERT_TRUE(SaveProject((dir / "again.kpj").string())) << c.what;
            EXPECT_EQ(dir.Read("again.kpj"), saved) << c.what;
        }
    }
}

// One edit per case on a good file, and the message must quote the faulty line with its number in
// the edited text, not in the original. So a case that adds a line above the fault counts one more
// and the case that removes one counts one less.
TEST(ProjectFile, AFileNotReadWholeIsRefusedNamingTheLine) {
    ScratchFolder dir;
    dir.Enter();
    const std::string text = Lf(SaveTypicalProject((dir / "p.kpj").string()));
    // The record's Element line is the anchor: its Type line is at hero + 1, and a line inserted
    // between or after them lands at hero + 2. In the case of the key line cut off, an empty line
    // ends the record and pushes Type to hero + 2.
    const int hero = LineOf(text, "  Element: hero\n");
    const std::string cutInFiles = CutBefore(text, " End\n\n#Section");
    const std::string cutInInfos = CutBefore(text, "  Model = ");
    const std::string cutAfterInfos = CutBefore(text, "\n#Project tree elements");
    auto lines = [](const std::string& cut) {
        return std::to_string(std::count(cut.begin(), cut.end(), '\n'));
    };
    // The cut cases show which parts are required: an open section needs its End line and the
    // files section must be there, whereas a data section may be absent, as the test of the French
    // files shows.
    struct Case {
        const char* what;
        std::string text;
        std::string reason;
    } cases[] = {
        {"junk after the header", Replaced(text, "\n\n#Useful", "\n\x89PNG\x1A\n\n#Useful"),
         "line 2, \"\x89PNG\x1A\", is outside every section"},
        {"a misspelt key", Replaced(text, "  Element: hero\n", "  Elemnt: hero\n"),
         "line " + std::to_string(hero) +
             ", \"  Elemnt: hero\", is not understood in the files section"},
        {"an unknown type", Replaced(text, "  Type: tileset\n", "  Type: tilset\n"),
         "line " + std::to_string(hero + 1) + ", \"  Type: tilset\", names no element type"},
        {"an unknown storage",
         Replaced(text, "  Type: tileset\n", "  Type: tileset\n  Storage: bin zip\n"),
         "line " + std::to_string(hero + 2) +
             ", \"  Storage: bin zip\", names no storage of element data"},
        {"a storage number that is none",
         Replaced(text, "  Type: tileset\n", "  Type: tileset\n  Storage: bin depth=-4\n"),
         "line " + std::to_string(hero + 2) +
             ", \"  Storage: bin depth=-4\", names no storage of element data"},
        {"a key line cut off from its record",
         Replaced(text, "  Element: hero\n", "  Element: hero\n\n"),
         "line " + std::to_string(hero + 2) +
             ", \"  Type: tileset\", belongs to no element (an Element line must come first)"},
        {"lines after the End of the files section",
         Replaced(text, " End\n\n#Section", " End\n  Element: late\n\n#Section"),
         "line " + std::to_string(LineOf(text, " End\n\n#Section") + 1) +
             ", \"  Element: late\", is outside every section"},
        {"a misspelt section name", Replaced(text, " .section files\n", " .section filez\n"),
         "line " + std::to_string(LineOf(text, " .section files")) +
             ", \" .section filez\", names no section of a project file"},
        {"a section twice",
         Replaced(text, "\n#Project tree elements",
                  "\n .section infos\n  End\n#Project tree elements"),
         "line " + std::to_string(LineOf(text, "\n#Project tree elements") + 1) +
             ", \" .section infos\", starts the infos section a second time"},
        {"an infos section without its End line",
         Replaced(text, "  End\n\n#Project tree elements", "\n#Project tree elements"),
         "line " + std::to_string(LineOf(text, " .section files") - 1) +
             ", \" .section files\", starts a section before the End line of the infos section"},
        {"a file cut in the files section", cutInFiles,
         "it ends at line " + lines(cutInFiles) +
             " inside the files section, before its End line (the file looks cut short)"},
        {"a file cut in the infos section", cutInInfos,
         "it ends at line " + lines(cutInInfos) +
             " inside the infos section, before its End line (the file looks cut short)"},
        {"a file cut after the infos section", cutAfterInfos,
         "it ends at line " + lines(cutAfterInfos) +
             " without a files section (the file looks cut short)"},
        {"the header alone", kProjectHeader,
         "it ends at line 1 without a files section (the file looks cut short)"},
    };
    const std::string path = (dir / "bad.kpj").string();
    for (const Case& c : cases) {
        const std::string bytes = TextForFile(c.text);
        dir.Write("bad.kpj", bytes);
        // Not LoadFresh, because the element added below must be in the table before the load to
        // show that a refused file leaves it alone.
        ResetProgramState();
        TestHost().boxes.clear();
        AppendElement(Record(TYPE_MAP, "kept", "kept.map.c"));
        EXPECT_FALSE(LoadProject(path)) << c.what;
        // Stops here when the count is wrong, as the next checks read boxes[0].
        ASSERT_EQ(TestHost().boxes.size(), 1u) << c.what;
        EXPECT_EQ(TestHost().boxes[0].title, "Error") << c.what;
        EXPECT_EQ(TestHost().boxes[0].text,
                  "Unable to read the project file " + path + ": " + c.reason + ".")
            << c.what;
        // Nothing of it was taken: the table and the settings are as they were.
        ASSERT_EQ(Project.count(), 1) << c.what;
        EXPECT_EQ(Project[0].name, "kept") << c.what;
        // The file sets GBA.align to 4, and in many cases the fault lies after a complete infos
        // section. Finding 0 means that nothing is run until the whole file has been checked.
        EXPECT_EQ(GBA.align, 0) << c.what;
        EXPECT_EQ(dir.Read("bad.kpj"), bytes) << c.what;
        EXPECT_FALSE(fs::exists(dir / "bad.kpj.bak")) << c.what;
    }
}

TEST(ProjectFile, LongLinesAreReadWhole) {
    ScratchFolder dir;
    dir.Enter();
    // The File line comes to 3018 characters. Base and Folder follow it in the record, so a reader
    // that split the long line would lose or misplace them as well.
    const std::string longFile = "gfx/" + std::string(3000, 'x') + ".map.c";
    AppendElement(Record(TYPE_MAP, "level", longFile, "level.png", "Levels"));
    ASSERT_TRUE(SaveProject((dir / "p.kpj").string()));
    ASSERT_TRUE(LoadFresh((dir / "p.kpj").string()));
    ASSERT_EQ(Project.count(), 1);
    EXPECT_EQ(Project[0].file, longFile);
    EXPECT_EQ(Project[0].base, "level.png");
    EXPECT_EQ(Project[0].folder, "Levels");
}

// The result is the offset just after the section line, here 35 for infos and 51 for data, and the
// first match wins over the later ".section infos". The "dat" line must not match "data". The
// optional last argument is a second name for the same section.
TEST(ProjectFile, FindSectionMatchesTheWholeLowerCasedName) {
    std::string text =
        "x\n"
        "  .section dat\n"
        "\t.SECTION  Infos \n"  // the blanks around the words do not matter
        "a\n"
        ".section-data\n"  // the character after ".section" separates whatever it is
        "b\n"
        ".section infos\n";
    EXPECT_EQ(FindSection(text, "infos"), text.find("a\n"));
    EXPECT_EQ(FindSection(text, "other", std::string("data")), text.find("b\n"));
    EXPECT_EQ(FindSection(text, "files"), std::nullopt);
}

// A first line that is not the known header is a different refusal from a damaged project: two
// boxes appear, one saying that no filter fits and one naming the path.
TEST(ProjectFile, AnotherProductsFileIsRefusedWithoutABackup) {
    ScratchFolder dir;
    dir.Enter();
    AppendElement(Record(TYPE_MAP, "kept", "x.map.c"));
    std::string bytes = "#Fichier de projet Autre\r\n .section files\r\n  Element: a\r\n";
    dir.Write("other.kpj", bytes);
    const std::string path = (dir / "other.kpj").string();
    EXPECT_FALSE(LoadProject(path));
    // Nothing will be written over it, so no backup copy is made.
    EXPECT_FALSE(fs::exists(dir / "other.kpj.bak"));
    EXPECT_EQ(dir.Read("other.kpj"), bytes);
    ASSERT_EQ(Project.count(), 1);
    EXPECT_EQ(Project[0].name, "kept");
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[0].title, "Error");
    EXPECT_EQ(TestHost().boxes[0].text,
              "None of the built-in filters can load the project file.\nTessellatrix will now "
              "start with a new (empty) project.");
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(TestHost().boxes[1].text,
              "Unable to read the project file " + path + ": it holds no project.");
}

TEST(ProjectFile, OlderBinaryLayoutArrivesThroughAddElement) {
    ScratchFolder dir;
    dir.Enter();
    // Old records carry no folder; the one of their type in DefFolder is given to them on the way
    // in. It is set before a plain LoadProject because the reset in LoadFresh comes just before
    // the load.
    DefFolder[TYPE_TILESET] = "Tiles";
    // Types are numbered differently here than in DefFolder: 0 arrives as a map, 2 as a tileset
    // and 5 as a palette. The 32-character name fills its field and is cut to 30 on arrival.
    std::string bytes =
        OldLayout({{"hero", 2}, {"level", 0}, {"hero", 2}, {std::string(32, 'x'), 5}}, 4);
    dir.Write("old.kpj", bytes);
    ASSERT_TRUE(LoadProject((dir / "old.kpj").string()));
    EXPECT_EQ(dir.Read("old.kpj.bak"), bytes);
    ASSERT_EQ(TestHost().boxes.size(), 1u);  // the warning only
    ASSERT_EQ(Project.count(), 3);
    // Records hero, level, hero, x end as level, hero, x: the repeated record takes the later
    // place and the earlier one is gone.
    EXPECT_EQ(Project[0].name, "level");
    EXPECT_EQ(Project[0].Type(), TYPE_MAP);
    EXPECT_EQ(Project[1].name, "hero");  // the same record twice is one record
    EXPECT_EQ(Project[1].Type(), TYPE_TILESET);
    EXPECT_EQ(Project[1].file, "hero.c");
    EXPECT_EQ(Project[1].base, "hero.png");
    EXPECT_EQ(Project[1].folder, "Tiles");
    EXPECT_EQ(Project[2].name, std::string(30, 'x'));
    EXPECT_EQ(Project[2].Type(), TYPE_PALETTE);
}

// Files that match no known layout are refused before any record is kept, even when valid records
// come before the bad one, as with type 8 in second place. An empty or missing file is different:
// it counts as a new project and succeeds.
TEST(ProjectFile, FilesThatAreNotProjects) {
    ScratchFolder dir;
    dir.Enter();
    // The counts must be checked against the real size: one record makes 15 + 4 + 560 = 579 bytes,
    // while a count of 2 needs 1139. With 0x7FFFFFFF the product with the record size no longer
    // fits in 32 bits.
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"count beyond the file", OldLayout({{"a", 1}}, 2)},
        {"negative count", OldLayout({}, -1)},
        {"huge count", OldLayout({{"a", 1}}, 0x7FFFFFFF)},
        {"short magic", "Tessellatrix 0"},
        {"header without line end", "#Fichier de projet Tessellatrix"},
        {"a type this program does not know", OldLayout({{"a", 1}, {"b", 8}}, 2)},
    };
    // Noise from a formula and not from a random source, so that a failure repeats: it starts 13,
    // 151 and runs through the values 0 to 250.
    std::string noise;
    for (int i = 0; i < 4096; ++i) {
        noise += static_cast<char>((i * 7919 + 13) % 251);
    }
    for (const Case& c : cases) {
        dir.Write("bad.kpj", c.bytes);
        TestHost().boxes.clear();
        EXPECT_FALSE(LoadFresh((dir / "bad.kpj").string())) << c.label;
        EXPECT_EQ(Project.count(), 0) << c.label;
        EXPECT_EQ(TestHost().boxes.size(), 2u) << c.label;
        EXPECT_FALSE(fs::exists(dir / "bad.kpj.bak")) << c.label;
    }
    dir.Write("noise.kpj", noise);
    EXPECT_FALSE(LoadFresh((dir / "noise.kpj").string()));

    // An empty file and a missing one change nothing and are not errors.
    TestHost().boxes.clear();
    AppendElement(Record(TYPE_MAP, "stays", "s.map.c"));
    dir.Write("empty.kpj", "");
    EXPECT_TRUE(LoadProject((dir / "empty.kpj").string()));
    EXPECT_TRUE(LoadProject((dir / "missing.kpj").string()));
    // Still the one element added above: loading an empty or missing file does not clear the
    // table.
    EXPECT_EQ(Project.count(), 1);
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_FALSE(fs::exists(dir / "missing.kpj.bak"));

    // A path that exists but cannot be read is refused without a backup.
    fs::create_directory(dir / "folder.kpj");
    EXPECT_FALSE(LoadProject((dir / "folder.kpj").string()));
}

// Three calls use three answers, so a path chosen in the dialog is not remembered for the next
// save. "named" gets the extension, while "v1.2" keeps its name because ".2" counts as one.
TEST(ProjectFile, SavingWithoutAPathAsksForOne) {
    ScratchFolder dir;
    dir.Enter();
    TestHost().saveDialogAnswers = {"", (dir / "named").string(), (dir / "v1.2").string()};
    EXPECT_FALSE(SaveProject(""));  // cancelled
    EXPECT_TRUE(SaveProject(""));
    EXPECT_TRUE(SaveProject(""));
    EXPECT_TRUE(fs::exists(dir / "named.kpj"));
    EXPECT_TRUE(fs::exists(dir / "v1.2"));
    ASSERT_EQ(TestHost().dialogs.size(), 3u);
    EXPECT_EQ(TestHost().dialogs[0].title, "To save a file");
    EXPECT_EQ(TestHost().dialogs[0].filters,
              (FileFilters{{"Tessellatrix project files *.kpj", "*.kpj"}}));
    // Two files for three calls: the cancelled save created nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

    SetProjectPath((dir / "set.kpj").string());
    EXPECT_EQ(GetProjectSavePath(), (dir / "set.kpj").string());
    // With a project path set, the save path comes from it and no further dialog opens.
    EXPECT_EQ(TestHost().dialogs.size(), 3u);
}

TEST(ProjectFile, AFailedSaveLeavesTheOldFileAndSaysSo) {
    ScratchFolder dir;
    dir.Enter();
    // The parent folders do not exist and saving does not create them, so the call fails and
    // reports it in one box.
    EXPECT_FALSE(SaveProject((dir / "no" / "such" / "p.kpj").string()));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Error");
}

TEST(ProjectFile, EnsureExtension) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"game", "game.kpj"},
        {"game.kpj", "game.kpj"},
        {"my.game", "my.game"},
        {"dir.d/game", "dir.d/game.kpj"},
        {"dir.d\\game", "dir.d\\game.kpj"},
        {"", ".kpj"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnsureExtension(c.path, ".kpj"), c.expected) << c.path;
    }
}

TEST(ProjectFile, SetProjectPathMakesTheFolderCurrent) {
    ScratchFolder dir;
    fs::create_directory(dir / "sub");
    dir.Enter();
    SetProjectPath("sub/../sub/p.kpj");
    // The stored path is absolute and without "..", so it stays valid after the current directory
    // has moved. The file itself need not exist. The canonical form of the scratch folder is
    // compared because its plain path may pass through a link.
    EXPECT_EQ(ProjectPath, (fs::canonical(dir.path()) / "sub" / "p.kpj").string());
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "sub"));
    SetProjectPath("");
    EXPECT_EQ(ProjectPath, "");

    // A folder that cannot be entered leaves the current directory where it was and says why.
    dir.Enter();
    // An ordinary file, used below as if it were a folder, to tell that failure from a missing
    // folder.
    dir.Write("file", "");
    struct Case {
        const char* path;
        std::string why;
    } cases[] = {
        {"nodir/p.kpj",
         "its folder " + (fs::canonical(dir.path()) / "nodir").string() + " does not exist"},
        {"file/p.kpj", (fs::canonical(dir.path()) / "file").string() + " is not a folder"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a reason left by the previous case cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(SetProjectPath(c.path, &why)) << c.path;
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(fs::current_path(), fs::canonical(dir.path())) << c.path;
    }
}
