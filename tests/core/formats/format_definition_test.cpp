/*
 * Runs short scripts and checks what their format definitions leave in the global Formats and
 * which boxes they raise. A definition starts from the current templates, replaces the texts it
 * lists and is stored in Formats.formats, where Named looks it up. Expected values are mostly
 * taken from formats[0], so each test counts on starting with Formats in its initial state.
 */
#include "formats/format_definition.h"

#include <gtest/gtest.h>

#include "core/formats/script_file_runner.h"
#include "formats/output_format.h"
#include "script/script_runner.h"
#include "support/recording_host.h"

namespace {
// A negative index from FindFormat means an unknown name and becomes nullptr. The pointer refers
// to an element inside Formats.formats, so take it after the script has run, as the tests do:
// adding formats may move the elements.
const OutputFormat* Named(const std::string& name) {
    int index = FindFormat(name);
    return index < 0 ? nullptr : &Formats.formats[index];
}
}  // namespace

TEST(FormatDefinition, MapElementOnlyKeepsEveryOtherTextOfTheCurrentTemplates) {
    // The current templates differ from "Standard", so the copy is seen to come from them.
    Formats.formats[0].type16 = "u16";
    // The empty kind is the exception to the copying: a new definition starts with a blank set
    // there, so this text must not turn up in "Mine".
    Formats.formats[0].sets[KIND_EMPTY].declaration = "never written";
    Formats.formats[0].user[2] = "__attribute__((aligned(4))) ";
    // Selecting again after the edits loads them into the current templates, which are what a
    // definition copies.
    SelectFormat(0);
    RunScriptFileText(
        "defformat \"Mine\" {\n"
        "  map {\n"
        "    element = \"%04X,\"\n"
        "  }\n"
        "}\n");
    const OutputFormat* mine = Named("Mine");
    ASSERT_NE(mine, nullptr);
    // Comparing the whole struct catches a change in any field. Only the name, the blank empty set
    // and the map element may differ from formats[0].
    OutputFormat expected = Formats.formats[0];
    expected.name = "Mine";
    expected.sets[KIND_EMPTY] = TemplateSet{};
    expected.sets[KIND_MAP].element = "%04X,";
    EXPECT_EQ(*mine, expected);
    // Defining a format does not select it.
    EXPECT_EQ(Formats.current, 0);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

// The French and English spellings reach the same fields: ligne and line, fin and end, n_chaque
// and n_every. Keys and sections also match in any case, as TYPE8 and Bitmap show, while quoted
// values keep theirs, as in %Name%.
TEST(FormatDefinition, EveryKeyAndSectionInBothLanguages) {
    RunScriptFileText(
        "DefFormat Mixed Case {   # the name is folded with the statement\n"
        "\tTYPE8 = \"u8\"\n"
        "  type16 = 'u16'\n"
        "  type32 = \"u32\"  # a comment after a field\n"
        "  bits4 = \"b4\"\n"
        "  bits8 = \"b8\"\n"
        "  typesd = \"OBJ\"\n"
        "  user[1] = \"#include \\\"gba.h\\\"\"\n"
        "  user[8] = \"eight\"\n"
        "  vide {\n"
        "    declaration = \"E\"\n"
        "  }\n"
        "  Bitmap {\n"
        "    declaration = \"B:%Name%\\n\"\n"
        "    n_every = 16\n"
        "    every_x = \"\\b\\n\"\n"
        "    element = \"%02x,\"\n"
        "    element2 = \"%04x,\"\n"
        "    element3 = \"%08x,\"\n"
        "    line = \"L\"\n"
        "    end = \"\\b};\\n\"\n"
        "    ext = \".B.C\"\n"
        "  }\n"
        "  palette {\n"
        "    n_chaque = 4\n"
        "    chaque_x = \"X\"\n"
        "    ligne = \"LIGNE\"\n"
        "    fin = \"FIN\"\n"
        "  }\n"
        "  tileset { \n"
        "    ext = \".t\"\n"
        "  }\n"
        "  liste {\n"
        "    element = \"{#x#,#y#}\"\n"
        "  }\n"
        "  list {\n"
        "    ext = \".l\"\n"
        "    unknownsection {\n"
        "    ext = \".still.list\"\n"
        "  }\n"
        "  futurekey = \"ignored\"\n"
        "}\n");
    // The unknown key futurekey is passed over without a message, unlike the misplaced or
    // malformed fields of the next test.
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines().front();
    const OutputFormat* f = Named("mixed case");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type8, "u8");
    EXPECT_EQ(f->type16, "u16");
    EXPECT_EQ(f->type32, "u32");
    EXPECT_EQ(f->bits4, "b4");
    EXPECT_EQ(f->bits8, "b8");
    EXPECT_EQ(f->typesd, "OBJ");
    EXPECT_EQ(f->user[1], "#include \"gba.h\"");
    EXPECT_EQ(f->user[8], "eight");
    EXPECT_EQ(f->sets[KIND_EMPTY].declaration, "E");
    const TemplateSet& b = f->sets[KIND_BITMAP];
    // The script holds a backslash followed by n, which is stored as CR LF; \b below becomes a
    // single backspace character.
    EXPECT_EQ(b.declaration, "B:%Name%\r\n");
    EXPECT_EQ(b.n_every, 16);
    EXPECT_EQ(b.every_x, "\b\r\n");
    EXPECT_EQ(b.element, "%02x,");
    EXPECT_EQ(b.element2, "%04x,");
    EXPECT_EQ(b.element3, "%08x,");
    EXPECT_EQ(b.line, "L");
    EXPECT_EQ(b.end, "\b};\r\n");
    EXPECT_EQ(b.ext, ".B.C");
    const TemplateSet& p = f->sets[KIND_PALETTE];
    EXPECT_EQ(p.n_every, 4);
    EXPECT_EQ(p.every_x, "X");
    EXPECT_EQ(p.line, "LIGNE");
    EXPECT_EQ(p.end, "FIN");
    // A section that leaves out a key keeps the copied text for it.
    EXPECT_EQ(p.declaration, Formats.formats[0].sets[KIND_PALETTE].declaration);
    EXPECT_EQ(f->sets[KIND_TILESET].ext, ".t");
    // Both liste and list open this set. Opening it a second time does not reset it, so the
    // element from the first section is still there.
    EXPECT_EQ(f->sets[KIND_LIST].element, "{#x#,#y#}");
    // An unknown section name leaves the list section open.
    EXPECT_EQ(f->sets[KIND_LIST].ext, ".still.list");
}

TEST(FormatDefinition, SyntaxMessagesAndRecovery) {
    RunScriptFileText(
        "defformat \"Bad\" {\n"
        "  ext = \".outside\"\n"
        "  type8 = \"fine anywhere\"\n"
        "  map {\n"
        "    element = \"%02x\"\n"
        "    element2 : \"%04x\"\n"
        "    line = unquoted\n"
        "  }\n"
        "  tileset {\n"
        "    list ? {\n"
        "  }\n"
        "}\n");
    // Four faulty lines give four boxes in script order, and none of them ends the definition. The
    // type8 line raises no box because that key belongs to the whole format and needs no section.
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{
                  "Debuging: Field definition must be defined in a section (ext=\".outside\")",
                  "Debuging: Unexpected character: :",
                  "Debuging: Field value must be a quoted text (line=unquoted)",
                  "Debuging: Unexpected character: ?",
              }));
    const OutputFormat* f = Named("Bad");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type8, "fine anywhere");
    EXPECT_EQ(f->sets[KIND_MAP].element, "%02x");
    // After "element2 :" the line was read as the assignment the line before it made.
    EXPECT_EQ(f->sets[KIND_MAP].element2, "%04x");
    // A refused value leaves the copied text in place.
    EXPECT_EQ(f->sets[KIND_MAP].line, Formats.formats[0].sets[KIND_MAP].line);
    // "list ? {" did what the line before it did (open a section): the list section was opened,
    // closed by the next "}", and the last "}" ended the definition.
    EXPECT_EQ(f->sets[KIND_TILESET], Formats.formats[0].sets[KIND_TILESET]);
}

// An unquoted name needs the brace on its own line. Once it is refused, reading goes on with the
// very next line, so "Next" is defined and selected normally.
TEST(FormatDefinition, MissingBraceIsReportedAndTheLinesAfterRunAsStatements) {
    RunScriptFileText(
        "defformat nobrace\n"
        "defformat \"Next\" {\n"
        "}\n"
        "selformat \"Next\"\n");
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{std::string(kScriptErrorTitle) +
                                       ": You have forgotten the format opening { (on the same "
                                       "line)."});
    EXPECT_EQ(Named("nobrace"), nullptr);
    // Selecting a format both loads its texts into Formats.templates and moves Formats.current, so
    // the two are checked together.
    EXPECT_EQ(Formats.templates.name, "Next");
    EXPECT_EQ(Formats.current, FindFormat("Next"));
}

// A definition whose name already exists replaces that entry and adds none, so the count stays at
// 1 and the index in Formats.current stays valid.
TEST(FormatDefinition, RedefiningTheCurrentFormatChangesItInPlace) {
    RunScriptFileText(
        "definefmt \"Standard\" {\n"
        "  palette {\n"
        "    ext = \".gba.pal\"\n"
        "  }\n"
        "}\n");
    ASSERT_EQ(Formats.formats.size(), 1u);
    EXPECT_EQ(Formats.formats[0].sets[KIND_PALETTE].ext, ".gba.pal");
    // Formats.templates is held apart from the list, so redefining the selected format has to
    // update both.
    EXPECT_EQ(Formats.templates.sets[KIND_PALETTE].ext, ".gba.pal");
    EXPECT_EQ(Formats.formats[0].sets[KIND_MAP].ext, ".map.c");
}

// The statements come from a string here, so there are no file lines to read a body from. The
// definition is dropped without a box and the statement after the semicolon still runs quietly.
TEST(FormatDefinition, OutsideAFileNothingIsDefined) {
    RunScript(nullptr, std::nullopt, "defformat \"Mem\" {;setformat \"Standard\"");
    EXPECT_EQ(Named("Mem"), nullptr);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST(FormatDefinition, NamesLongerThanTheLimitAreRefusedAndTheirLinesSkipped) {
    // One character over the limit of 99.
    std::string name(100, 'n');
    RunScriptFileText("defformat \"" + name + "\" {\n  map {\n  }\n}\nsetformat \"Nope\"\n");
    EXPECT_EQ(Formats.formats.size(), 1u);
    std::vector<std::string> lines = TestHost().BoxLines();
    // Exactly two boxes show that the body was skipped and not run as statements, and that reading
    // resumed after it: the second box comes from the setformat line behind the closing brace.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kScriptErrorTitle) +
                            ": The format name is longer than 99 characters: " + name);
    EXPECT_EQ(lines[1], "Warning: Format not found: Nope");
}

// A quoted name ends at its closing quote and needs no brace. A bare name ends at the brace, loses
// the blanks and tabs before it, and is refused without one: "spaced name", two blanks, a tab and
// a brace give "spaced name".
TEST(FormatDefinition, DefinitionNameForms) {
    struct Case {
        const char* arguments;
        bool ok;
        const char* name;
    } cases[] = {
        {"\"Keep Case\" {", true, "Keep Case"},
        {"\"no brace needed\"", true, "no brace needed"},
        {"spaced name  \t{", true, "spaced name"},
        {"name{ more", true, "name"},
        {"name only", false, ""},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(DefinitionName(c.arguments, name), c.ok) << c.arguments;
        if (c.ok) {
            EXPECT_EQ(name, c.name);
        }
    }
}

// The start, end and packed_ texts belong to the whole format and stand outside sections. The keys
// packed, header, header_packed and stub are kept per kind, so the header line outside a section
// is refused with a box.
TEST(FormatDefinition, GameReadyTextsOfEachKindAndOfTheWholeFormat) {
    RunScriptFileText(
        "defformat \"Ready\" {\n"
        "  header_start = \"#pragma once\\n\"\n"
        "  header_end = \"\"\n"
        "  stub_start = \"@ %file%\\n\"\n"
        "  stub_end = \"@ end\\n\"\n"
        "  packed_element = \"%08X,\"\n"
        "  packed_every_x = \"\\n\"\n"
        "  packed_end = \"};\\n\"\n"
        "  packed_n_every = 4\n"
        "  header = \"outside\"\n"
        "  tileset {\n"
        "    packed = \"const unsigned int %name%_gfx[%words%]={\"\n"
        "    header = \"extern const unsigned char %name%_gfx[%bytes%];\\n\"\n"
        "    header_packed = \"extern const unsigned int %name%_gfx[%words%];\\n\"\n"
        "    stub = \"%name%_gfx: .incbin \\\"%data%\\\"\\n\"\n"
        "  }\n"
        "}\n");
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{
                  "Debuging: Field definition must be defined in a section (header=\"outside\")"});
    const OutputFormat* f = Named("Ready");
    ASSERT_NE(f, nullptr);
    // Starting from the texts of formats[0] means that fields the script does not name must have
    // been copied unchanged.
    GameReadyTemplates expected = Formats.formats[0].gameReady;
    expected.headerStart = "#pragma once\r\n";
    expected.headerEnd = "";
    expected.stubStart = "@ %file%\r\n";
    expected.stubEnd = "@ end\r\n";
    expected.packedElement = "%08X,";
    expected.packedEveryX = "\r\n";
    expected.packedEnd = "};\r\n";
    expected.packedEvery = 4;
    expected.packed[KIND_TILESET] = "const unsigned int %name%_gfx[%words%]={";
    expected.header[KIND_TILESET] = "extern const unsigned char %name%_gfx[%bytes%];\r\n";
    expected.headerPacked[KIND_TILESET] = "extern const unsigned int %name%_gfx[%words%];\r\n";
    expected.stub[KIND_TILESET] = "%name%_gfx: .incbin \"%data%\"\r\n";
    EXPECT_EQ(f->gameReady, expected);
    // The other sets are the current templates'.
    EXPECT_EQ(f->sets, Formats.formats[0].sets);
}
