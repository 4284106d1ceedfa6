/*
 * Checks the set of output formats: the built-in Standard texts, and the ways in which another
 * format becomes the current one. A format holds one template set per kind of element, and the
 * file extension in each set is what SelectFormatForFile compares with a file's name. The
 * remaining tests select by exact name, by the names left pending, or by a row of the formats
 * dialog. All of them work on the global Formats, where current is an index into the list and
 * templates holds the texts in use, so both are checked after a selection.
 */
#include "formats/output_format.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "formats/models.h"
#include "script/script_commands.h"
#include "support/recording_host.h"

TEST(OutputFormat, StandardIsTheOnlyFormatAtStartUpAndCurrent) {
    ASSERT_EQ(Formats.formats.size(), 1u);
    EXPECT_EQ(Formats.current, 0);
    EXPECT_EQ(Formats.formats[0].name, "Standard");
    // The texts in use must equal those of the current format, not just carry its name.
    EXPECT_EQ(Formats.templates, Formats.formats[0]);
}

// The texts exactly as the files on disk hold them (Windows-1252, CR LF, backspaces).
TEST(OutputFormat, StandardTexts) {
    const char* head = "//%file%\r\n//Converti avec Tessellatrix par Zendrik\r\n";
    // One row per kind, with its fields in the order of the initializers below. The map row has
    // the 4-digit element first and the 2-digit one second, unlike the bitmap and tileset rows.
    struct Row {
        int kind;
        // A std::string, because the declarations are built by adding the kind's own lines to the
        // common head; the other texts are plain literals.
        std::string declaration;
        int32_t nEvery;
        const char *everyX, *element, *element2, *element3, *line, *end, *ext;
    } rows[] = {
        {KIND_BITMAP,
         std::string(head) +
             "//Bitmap %depth% bits (\"%link%\")\r\n//Taille: %sizex%*%sizey%\r\n"
             "//M\xE9moire: %memory% octets\r\n\r\n"
             "const unsigned %type% %user[2]%%name%_bitmap8[%sizey%][%sizex%]=\t{\r\n"
             "%+if=\t{%\t{%+else%%+end%",
         12, "\b\r\n", "0x%02x, ", "0x%04x, ", "0x%08x, ", "\b\b},\r\n\t{", "\b\b\b\b\b\r\n};\r\n",
         ".bmp.c"},
        {KIND_PALETTE,
         std::string(head) +
             "//Palette\r\n//Taille: %size%\r\n//M\xE9moire: %memory% octets\r\n\r\n"
             "const unsigned short %user[2]%%name%_palette[%size%]=\t{\r\n",
         8, "\b\r\n", "0x%04x, ", "", "", "\b\r\n", "\b\b};\r\n", ".pal.c"},
        {KIND_TILESET,
         std::string(head) +
             "//Tileset %+if<>(%%depth% bits (\"%link%\")%+else%(\"%link%\")%+end%\r\n"
             "//Taille: %tilex%*%tiley%*%size%\r\n//M\xE9moire: %memory% octets\r\n\r\n"
             "const unsigned %type% %user[2]%%name%_tiles[%memory%]=\t{\r\n",
         12, "\b\r\n", "0x%02x, ", "0x%04x, ", "0x%08x, ", "", "\b\b};\r\n", ".til.c"},
        {KIND_MAP,
         std::string(head) +
             "//Map (\"%null%\",\"%link%\"%+if=,%,%tilebase%,%$gfxmask%)%+else%)%+end%\r\n"
             "//Taille: %tilex%*%tiley% * %sizex%*%sizey%\r\n//M\xE9moire: %memory% octets\r\n"
             "%+if<>c%\r\nc%+else%c%+endif%onst unsigned %type% %user[2]%%name%_map[%sizey%]"
             "[%sizex%]=\t{\r\n\t{",
         8, "\b\r\n", "0x%04x, ", "0x%02x, ", "0x%08x, ", "\b\b},\r\n\t{", "\b\b\b\b\b\r\n};\r\n",
         ".map.c"},
        {KIND_LIST,
         std::string(head) +
             "//Liste (\"%link%\"%+if=,%, \"%model%\")%+else%)%+end%\r\n"
             "//Taille: %tilex%*%tiley%\r\n//M\xE9moire: %memory% octets\r\n\r\n"
             "%user[1]%\r\n\r\nconst unsigned int %name%_liste_nbEle=%size%;\r\n\r\n"
             "%user[2]%const %type% %name%_liste[]=\t{",
         0, "", "\r\n\t{#type#,#x#,#y##+param:\",\":\"\"#},", "", "", "", "\r\n};\r\n", ".lst.c"},
    };
    const OutputFormat& standard = Formats.formats[0];
    // Each check adds the kind, so that a failure tells which row it comes from.
    for (const Row& r : rows) {
        const TemplateSet& set = standard.sets[r.kind];
        EXPECT_EQ(set.declaration, r.declaration) << r.kind;
        EXPECT_EQ(set.n_every, r.nEvery) << r.kind;
        EXPECT_EQ(set.every_x, r.everyX) << r.kind;
        EXPECT_EQ(set.element, r.element) << r.kind;
        EXPECT_EQ(set.element2, r.element2) << r.kind;
        EXPECT_EQ(set.element3, r.element3) << r.kind;
        EXPECT_EQ(set.line, r.line) << r.kind;
        EXPECT_EQ(set.end, r.end) << r.kind;
        EXPECT_EQ(set.ext, r.ext) << r.kind;
    }
    // The set for the empty kind has no texts of its own and must stay as a default-made one.
    EXPECT_EQ(standard.sets[KIND_EMPTY], TemplateSet{});
    EXPECT_EQ(standard.type8, "char");
    EXPECT_EQ(standard.type16, "short");
    EXPECT_EQ(standard.type32, "long");
    EXPECT_EQ(standard.typesd, "SPRITE_LISTE");
    EXPECT_EQ(standard.bits4, "");
    EXPECT_EQ(standard.bits8, "");
    EXPECT_EQ(standard.user[1], "#include \"def.h\"");
    // The user texts are numbered from 1, and only the first has content in Standard.
    for (int n = 2; n <= 8; ++n) {
        EXPECT_EQ(standard.user[n], "") << n;
    }
}

namespace {
// Adds a copy of Standard that shares none of its extensions unless mapExt does, and returns its
// index without selecting it. The copied extensions have to be replaced or emptied, as otherwise
// nearly any file name would match two formats and the selection would not move.
int AddFormat(const std::string& name, const std::string& mapExt) {
    OutputFormat format = StandardFormat();
    format.name = name;
    format.sets[KIND_MAP].ext = mapExt;
    format.sets[KIND_PALETTE].ext = ".other.pal";
    format.sets[KIND_BITMAP].ext = "";
    format.sets[KIND_TILESET].ext = "";
    format.sets[KIND_LIST].ext = "";
    Formats.formats.push_back(format);
    return static_cast<int>(Formats.formats.size()) - 1;
}
}  // namespace

TEST(OutputFormat, SelectFormatForFilePicksTheOneFormatThatDeclaresTheExtension) {
    int mine = AddFormat("Mine", ".mine.c");
    // The whole ".mine.c" counts as the extension, not just the last ".c", and the folder in front
    // does not matter.
    SelectFormatForFile("levels/one.mine.c");
    EXPECT_EQ(Formats.current, mine);
    EXPECT_EQ(Formats.templates.name, "Mine");
    // Mine has an empty tileset extension, so Standard alone matches and the selection goes back
    // to it.
    SelectFormatForFile("one.til.c");
    EXPECT_EQ(Formats.current, 0);
    // The extension's first character is not compared.
    Formats.formats[mine].sets[KIND_MAP].ext = "_xyz";
    // Standard is current at this point, so the changed extension can be found only by searching
    // the list of formats, not the templates in use.
    SelectFormatForFile("a.xyz");
    EXPECT_EQ(Formats.current, mine);
    // No extension, or an extension no format has: the selection stays.
    SelectFormatForFile("folder.d/noextension");
    SelectFormatForFile("a.unknown");
    EXPECT_EQ(Formats.current, mine);
}

TEST(OutputFormat, SelectFormatForFileKeepsTheSelectionWhenTwoFormatsShareTheExtension) {
    AddFormat("Second", ".map.c");
    SelectFormatForFile("x.map.c");
    EXPECT_EQ(Formats.current, 0);
    // The same file is tried again from the other side: with two matches the current format stays,
    // whichever it is, rather than the first one found.
    SelectFormat(1);
    SelectFormatForFile("x.map.c");
    EXPECT_EQ(Formats.current, 1);
    // Two kinds of one format with the same extension count as two matches.
    Formats.formats.pop_back();
    // The format just removed was the current one, so the index is brought back to one that
    // exists.
    SelectFormat(0);
    Formats.formats[0].sets[KIND_BITMAP].ext = ".pal.c";
    AddFormat("Third", ".third.c");
    // Third is made current so that a change would show: if Standard's bitmap and palette counted
    // as one match, the selection would move to 0.
    SelectFormat(1);
    SelectFormatForFile("x.pal.c");
    EXPECT_EQ(Formats.current, 1);
}

TEST(OutputFormat, SelectFormatForFileDoesNothingWhenAutomaticSelectionIsOff) {
    int mine = AddFormat("Mine", ".mine.c");
    Settings.system.autoFormatSelection = 0;
    // The same name is used with the setting off and then on, so the setting alone makes the
    // difference.
    SelectFormatForFile("one.mine.c");
    EXPECT_EQ(Formats.current, 0);
    Settings.system.autoFormatSelection = 1;
    SelectFormatForFile("one.mine.c");
    EXPECT_EQ(Formats.current, mine);
}

TEST(OutputFormat, ChoisitFormatIsExactAndReportsUnknownNames) {
    int mine = AddFormat("Mine", ".mine.c");
    // The names differ in the case of one letter, which is enough to be refused; the selection
    // stays and a warning names the text that was asked for.
    EXPECT_FALSE(ChoisitFormat("mine"));
    EXPECT_EQ(Formats.current, 0);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{"Warning: Format not found: mine"});
    EXPECT_TRUE(ChoisitFormat("Mine"));
    EXPECT_EQ(Formats.current, mine);
}

TEST(OutputFormat, PendingFormatAndModelAreSelectedWhenNamed) {
    int mine = AddFormat("Mine", ".mine.c");
    // A model without parameters, whose 12 bytes are the object header alone. It gets index 1,
    // behind the model that is already there.
    Models.models.push_back(ParamModel{"Enemies", {}, 12});
    // No names have been set yet, so this call must leave both selections alone.
    SelectPendingFormatAndModel();
    EXPECT_EQ(Formats.current, 0);
    EXPECT_EQ(Models.current, 0);
    PendingFormatName = "Mine";
    PendingModelName = "Enemies";
    SelectPendingFormatAndModel();
    EXPECT_EQ(Formats.current, mine);
    EXPECT_EQ(Models.current, 1);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    // The line written to the project names the format that is now current.
    EXPECT_EQ(FormatProjectLine(), "  Format = \"Mine\"\n\n");
}

TEST(OutputFormat, FormatsDialogRules) {
    AddFormat("Mine", ".mine.c");
    EXPECT_EQ(FormatNames(), (std::vector<std::string>{"Standard", "Mine"}));
    // A row of -1 means that nothing is chosen: the call returns 0 and the current format stays.
    EXPECT_EQ(ConfirmFormatsDialog(-1), 0);
    EXPECT_EQ(Formats.current, 0);
    EXPECT_EQ(ConfirmFormatsDialog(1), 1);
    EXPECT_EQ(Formats.templates.name, "Mine");
}
