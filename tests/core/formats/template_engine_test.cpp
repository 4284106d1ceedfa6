/*
 * Exercises the template engine in both directions: writing text from templates with placeholders,
 * conditions and backspaces, and matching existing text against such templates to read the values
 * back. Placeholders, user texts and the error flag are shared state, so a test points names at
 * its own variables, runs the engine and then looks at those variables. Message boxes are
 * collected by the test host, and comparing its whole list shows that the expected error was
 * reported and nothing else. In the matching calls, the buffer's size plus one stands for no
 * match.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/file_io.h"
#include "base/settings.h"
#include "formats/output_format.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"
#include "formats/template_writer.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
std::string Written(std::string_view text) {
    CTextWriter out;
    WriteTemplate(text, out);
    return out.Bytes();
}

std::string Element(std::string_view format, uint32_t value) {
    CTextWriter out;
    WriteElement(out, format, value);
    return out.Bytes();
}
}  // namespace

// A backspace moves the write position back without deleting, and later text overwrites from
// there. In the first case two steps go back over ", " and "};" replaces it. In "ab\b\b\bX" the
// third step has nowhere to go, so X lands on the a and the b survives. In the last case five
// steps go back over ",\r\n\t{", so the closing text starts right after the brace.
TEST(TemplateWriter, BackspaceOverwritesAndTheFileKeepsWhatWasWritten) {
    struct Case {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"0x0001, \b\b};\r\n", "0x0001};\r\n"},
        {"0x0001, \b\r\n", "0x0001,\r\n"},
        {"abc\b", "abc"},  // nothing replaced the last byte
        {"ab\b\b\bX", "Xb"},
        {"\bX", "X"},
        {"0x0003, \b\b},\r\n\t{\b\b\b\b\b\r\n};\r\n", "0x0003}\r\n};\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written(c.text), c.bytes) << c.text;
    }
}

TEST(TemplateWriter, AStreamedTextIsTheTextBuiltInMemory) {
    ScratchFolder folder;
    // Well past what the writer keeps in memory, with backspaces all along.
    std::string piece = "0x0123, 0x4567, \b\b},\r\n\t{";
    // After its two backspaces a piece adds 20 bytes to the text, so 150000 of them make 3,000,000
    // bytes, above the 2 MiB asserted below.
    CTextWriter whole;
    SafeFileStream file;
    ASSERT_TRUE(file.Open((folder / "out.c").string()));
    CTextWriter streamed(&file);
    for (int k = 0; k < 150000; ++k) {
        WriteTemplate(piece, whole);
        WriteTemplate(piece, streamed);
    }
    // Ends with the position two bytes behind the end of the text, so the flush has to write "end"
    // whole and not stop at the position.
    WriteTemplate("end\b\b", whole);
    WriteTemplate("end\b\b", streamed);
    ASSERT_GT(whole.Bytes().size(), 2 * (size_t{1} << 20));
    // Shows that the streamed writer hands text on to the file as it goes: what it still holds
    // stays within 1 MiB, although the text is nearly three times that.
    EXPECT_LE(streamed.Bytes().size(), size_t{1} << 20);
    // The writer is flushed before the stream is finished, and only then is the file read back;
    // the bytes the writer still held would otherwise be absent from the comparison.
    ASSERT_TRUE(streamed.Flush());
    ASSERT_TRUE(file.Finish());
    EXPECT_EQ(folder.Read("out.c"), whole.Bytes());
}

TEST(TemplateWriter, ElementRowsWrittenInPiecesOfWholeRowsGiveTheSameText) {
    const ValueFormat format = CompileValueFormat("%d,");
    for (const char* line : {"", "|\r\n"}) {
        TemplateSet set;
        set.line = line;
        set.every_x = "\r\n";
        set.n_every = 4;  // counted over all values when there is no line
        // Five rows of seven values. Neither the row length nor the piece length of 14 is a
        // multiple of 4, so a count restarted at a piece would put the line breaks elsewhere.
        std::vector<uint32_t> values(7 * 5);
        for (size_t k = 0; k < values.size(); ++k) {
            values[k] = static_cast<uint32_t>(k);
        }
        CTextWriter whole, pieces;
        WriteElementRows(whole, set, format, values, 7, true);
        // Pieces of 14, 14 and 7 values, each made of whole rows. Passing start tells the writer
        // how many values came before: the second piece begins at 14, so the next group of four is
        // complete after two more values.
        for (size_t start = 0; start < values.size(); start += 14) {
            std::span<const uint32_t> rows(values.data() + start,
                                           std::min<size_t>(14, values.size() - start));
            WriteElementRows(pieces, set, format, rows, 7, true, start);
        }
        EXPECT_EQ(pieces.Bytes(), whole.Bytes()) << line;
    }
}

// A "$" before a name writes the number in hexadecimal, and "#2" writes it as two raw bytes, low
// byte first. User texts count from 1. When writing, the first branch of a condition is taken and
// the one after %+else% is dropped, so the test text in %+if...% plays no part.
TEST(TemplateWriter, PlaceholdersUserTextsAndCommands) {
    std::string name = "hero", empty;
    // The placeholder keeps the address of the string, so the string has to outlive each use of
    // the template.
    PointPlaceholderText("name", &name);
    SetPlaceholderValue("size", 31);
    int32_t mask = 1023;
    PointPlaceholderVariable("gfxmask", &mask);
    SetUserText(2, "__attribute__((aligned(4))) ");
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"%name%_map[%size%]", "hero_map[31]"},
        {"%$gfxmask%", "3ff"},
        {"%$size%", "1f"},
        {"[%#2size%]", std::string("[\x1f\0]", 4)},
        {"%user[2]%%name%", "__attribute__((aligned(4))) hero"},
        {"%link%|%unknown%|%null%", "||"},  // no target, unknown name, discarded
        {"%+if<>(%%size% bits%+else%(old)%+end%!", "31 bits!"},
        {"%+if=,%,%size%)%+else%)%+endif%.", ",31)."},
        {"%+noerror%a%+endnoerror%b", "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written(c.text), c.bytes) << c.text;
    }
    // The host must have no messages before the bad width is tried, since the next check compares
    // the complete list.
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});

    // A raw width of 3 is not accepted: the placeholder writes nothing, the text around it stays,
    // and a box is shown.
    EXPECT_EQ(Written("<%#3size%>"), "<>");
    ASSERT_EQ(TestHost().BoxLines(), std::vector<std::string>{"Debuging: Binary typing error (3)"});
}

TEST(TemplateWriter, ElementFormats) {
    struct Case {
        const char* format;
        uint32_t value;
        // Held as std::string because the binary results contain zero bytes, which would end a
        // plain literal early; the explicit lengths serve the same end.
        std::string bytes;
    } cases[] = {
        {"0x%04x, ", 31, "0x001f, "},
        {"0x%02x, ", 0x21, "0x21, "},
        {"0x%08x, ", 0xFFFFFFFF, "0xffffffff, "},
        {"%X", 0xABC, "ABC"},
        {"%i;", 0xFFFFFFFF, "-1;"},
        {"%5i|%05i", 42, "   42|00042"},
        {"%2b", 0x1234, "\x34\x12"},
        {"%4b", 1, std::string("\x01\0\0\0", 4)},
        {"a%qb%", 7, "ab"},  // an unknown conversion is dropped with its "%"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Element(c.format, c.value), c.bytes) << c.format;
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});

    // A bad binary width is reported once per compiled format.
    ValueFormat bad = CompileValueFormat("%3b,");
    // Both elements go through the same compiled format. Each drops the bad conversion and keeps
    // its comma, hence ",,", while the host receives a single box.
    CTextWriter out;
    WriteElement(out, bad, 1);
    WriteElement(out, bad, 2);
    EXPECT_EQ(out.Bytes(), ",,");
    EXPECT_EQ(
        TestHost().BoxLines(),
        std::vector<std::string>{"Debuging: Binary type error (please use %1b, %2b, %4b only)"});
}

// The result is the number of characters used, or 0 for no match, and then the value keeps its 99.
// The separator after the number may be missing in part: "0x7fff,\r\n" uses 7 without the space,
// "0x0001};" uses 6 without either character. A two-byte binary value is sign-extended, so FE FF
// is read as 0xFFFE and becomes 0xFFFFFFFE.
TEST(TemplateReader, MatchElement) {
    struct Case {
        std::string text;
        const char* format;
        size_t used;
        uint32_t value;
    } cases[] = {
        {"0x7fff,\r\n", "0x%04x, ", 7, 0x7fff},
        {"0x0001};", "0x%04x, ", 6, 1},
        {"};", "0x%04x, ", 0, 99},
        {"-5, ", "%i, ", 0, 99},  // no sign is read
        {"0x7FFF, ", "0x%04x, ", 8, 0x7fff},
        {"123456, ", "%i, ", 8, 123456},
        {"0x1\n", "0x%x\r\n", 4, 1},  // CR LF of the format takes a bare LF
        {std::string("\xfe\xff|", 3), "%2b|", 3, 0xFFFFFFFE},
        {"0x", "0x%04x", 0, 99},
    };
    for (const Case& c : cases) {
        uint32_t value = 99;
        EXPECT_EQ(MatchElement(c.text, c.format, value), c.used) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(TemplateReader, SeparatorAfterTakenBackComma) {
    std::string buffer = "0x7fff,\r\n0x0001};\r\n";
    ValueFormat format = CompileValueFormat("0x%04x, ");
    uint32_t value = 0;
    // The format ends in a comma and a space, but the text has only the comma, because the
    // writer's backspace let the line end replace the space. Reading stops after the comma, at 7.
    size_t pos = ReadElement(0, buffer, format, value);
    EXPECT_EQ(pos, 7u);
    // The backspace uses up no text, so only CR LF is matched and the position goes from 7 to 9.
    pos = MatchTemplate(pos, buffer, "\b\r\n");
    EXPECT_EQ(pos, 9u);
    pos = ReadElement(pos, buffer, format, value);
    EXPECT_EQ(value, 1u);
    // What follows is "};", which is no element. The size plus one tells the caller that the
    // values are over, and the last value read is left alone.
    EXPECT_EQ(ReadElement(pos, buffer, format, value), buffer.size() + 1);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST(TemplateReader, MatchTemplateCollectsPlaceholdersAndSearchesForward) {
    std::string name, link;
    PointPlaceholderText("name", &name);
    PointPlaceholderText("link", &link);
    // The starting values differ from the ones expected, so a variable the match never reached is
    // noticed.
    int32_t width = 0, tileBase = 0, mask = -1;
    PointPlaceholderVariable("sizex", &width);
    PointPlaceholderVariable("tilebase", &tileBase);
    PointPlaceholderVariable("gfxmask", &mask);
    std::string buffer = "junk before //Map (\"\",\"hero.til.c\",5,3ff)\r\nconst hero_map[12]=\t{";
    // The leading junk is skipped to reach the first literal. The comma after the second quoted
    // text selects the first branch of the condition, so 5 goes to tilebase and 3ff is read as
    // hexadecimal; %null% takes its text and drops it.
    size_t pos =
        MatchTemplate(0, buffer,
                      "//Map (\"%null%\",\"%link%\"%+if=,%,%tilebase%,%$gfxmask%)%+else%)%+end%\r\n"
                      "const %name%_map[%sizex%]=\t{");
    EXPECT_EQ(pos, buffer.size());
    EXPECT_EQ(link, "hero.til.c");
    EXPECT_EQ(name, "hero");
    EXPECT_EQ(width, 12);
    EXPECT_EQ(tileBase, 5);
    EXPECT_EQ(mask, 0x3ff);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST(TemplateReader, ConditionsReadOlderVariants) {
    // When reading, a condition looks at the next character. %+if=,% takes its first branch when
    // that is a comma, and %+if<>c% takes its first branch when it is anything but c. For
    // "x);const abc!" both fall to the else branch, so no tile base is read and no line end is
    // expected.
    const char* map =
        "x%+if=,%,%tilebase%)%+else%)%+end%;%+if<>c%\r\nc%+else%c%+endif%onst %name%!";
    std::string name;
    int32_t tileBase = 0;
    PointPlaceholderText("name", &name);
    PointPlaceholderVariable("tilebase", &tileBase);
    struct Case {
        std::string buffer;
        int tileBase;
    } cases[] = {
        {"x,7);\r\nconst abc!", 7},  // the current variant
        {"x);const abc!", 0},        // older: no tile base, no blank line
        {"x,7);\nconst abc!", 7},    // line ends changed to LF
    };
    for (const Case& c : cases) {
        // The older variant never writes tileBase, so without this reset it would still show the 7
        // of the case before.
        tileBase = 0;
        name.clear();
        EXPECT_EQ(MatchTemplate(0, c.buffer, map), c.buffer.size()) << c.buffer;
        EXPECT_EQ(name, "abc") << c.buffer;
        EXPECT_EQ(tileBase, c.tileBase) << c.buffer;
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST(TemplateReader, MismatchAndRecovery) {
    // The first literal cannot be found: the file does not match.
    std::string buffer = "nothing of the kind";
    EXPECT_EQ(MatchTemplate(0, buffer, "//%file%\r\n"), buffer.size() + 1);
    EXPECT_EQ(
        TestHost().BoxLines(),
        std::vector<std::string>{"Debuging: The file format doesn't match with the expected one."});
    TestHost().boxes.clear();

    // A missing piece: the recovery finds the next piece of at least four characters.
    SetPlaceholderValue("size", 0);
    // The template wants a "//Palette" line where the text has an edited one. Matching takes up
    // again at "//Taille: ", so size still receives 16 and the position ends at the end of the
    // buffer.
    buffer = "//a\r\n//edited by hand\r\n//Taille: 16\r\nconst=\t{";
    size_t pos = MatchTemplate(0, buffer, "//%file%\r\n//Palette\r\n//Taille: %size%\r\nconst=\t{");
    EXPECT_EQ(pos, buffer.size());
    EXPECT_EQ(PlaceholderInteger("size"), 16);
    EXPECT_EQ(
        TestHost().BoxLines(),
        std::vector<std::string>{"Debuging: Attempts to recover from a fatal reading error..."});
    TestHost().boxes.clear();

    // %+noerror% silences the recovery message and stays on between files.
    pos = MatchTemplate(0, buffer, "%+noerror%//%file%\r\n//Palette\r\n//Taille: %size%\r\n");
    EXPECT_EQ(CData.noErrorFlag, 1);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    // This template has no %+noerror% and fails in the same place, yet no box appears, because the
    // flag set by the previous call still holds until %+endnoerror%.
    MatchTemplate(0, buffer, "//%file%\r\n//Palette\r\n//Taille: %size%\r\n");
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    MatchTemplate(0, buffer, "%+endnoerror%");
    EXPECT_EQ(CData.noErrorFlag, 0);

    // No later piece at all: the position where matching stopped.
    EXPECT_EQ(MatchTemplate(0, "//a", "//%file%\r\nmissing piece"), 2u);
}

TEST(TemplateReader, PositionsPastTheEndAndEmptyBuffers) {
    uint32_t value = 5;
    ValueFormat format = CompileValueFormat("%i, ");
    // A position past the end is given back unchanged, so a caller can chain calls and test the
    // position once. Reading at the very end, 3, finds no element and also gives 4.
    EXPECT_EQ(ReadElement(4, "abc", format, value), 4u);
    EXPECT_EQ(ReadElement(3, "abc", format, value), 4u);
    EXPECT_EQ(MatchTemplate(4, "abc", "x"), 4u);
    EXPECT_EQ(MatchSeparator(0, "abc", "\b\r\n"), 4u);  // no separator further on: quietly done
    EXPECT_EQ(MatchSeparator(1, "abc", ""), 1u);
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST(TemplateReader, SetPlaceholderKinds) {
    std::string link;
    int32_t width = 0, mask = 0;
    PointPlaceholderText("link", &link);
    PointPlaceholderVariable("sizex", &width);
    PointPlaceholderVariable("gfxmask", &mask);
    // Decimal text may have a leading space and stops at the first character that is no digit. The
    // hexadecimal ffffffff fills all 32 bits and reads as -1, the raw bytes 10 01 are low byte
    // first and give 0x110, and a number too large is held at INT64_MAX.
    SetPlaceholder("link", "a.til.c");
    SetPlaceholder("sizex", " 640 rest");
    SetPlaceholder("$gfxmask", "ffffffff");
    SetPlaceholder("#2size", std::string("\x10\x01", 2));
    SetPlaceholder("memory", "99999999999999999999999");
    SetPlaceholder("user[3]", "third");
    SetPlaceholder("null", "dropped");
    EXPECT_EQ(link, "a.til.c");
    EXPECT_EQ(width, 640);
    EXPECT_EQ(mask, -1);
    EXPECT_EQ(PlaceholderInteger("size"), 0x110);
    EXPECT_EQ(PlaceholderInteger("memory"), INT64_MAX);
    EXPECT_EQ(CData.userTexts[2], "third");
    SetPlaceholder("#3size", "abc");
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{"Debuging: Binary tiping error"});
}

TEST(TemplateReader, RestoreAndPrepare) {
    std::string local;
    PointPlaceholderText("name", &local);
    SetPlaceholderValue("size", 3);
    // Clears the pointers to local variables as well as the stored numbers; a pointer left behind
    // would refer to a string that is gone when the test ends.
    RestorePlaceholders();
    EXPECT_EQ(FindPlaceholder("name")->text, nullptr);
    EXPECT_EQ(PlaceholderInteger("size"), 0);
    // No integer reaches a setting: a handler points them at its own variables.
    for (const char* variable : {"tilex", "tiley", "sizex", "sizey", "gfxmask", "tilebase"}) {
        EXPECT_EQ(FindPlaceholder(variable)->variable, nullptr) << variable;
    }
    // With no variable attached the value goes nowhere, and the tile width in the settings keeps
    // its 8.
    SetPlaceholder("tilex", "16");
    EXPECT_EQ(Settings.convert.tilex, 8);
    PrepareUserTexts();
    EXPECT_EQ(CData.userTexts[0], "#include \"def.h\"");
    SetUserText(1, std::string(600, 'x'));
    EXPECT_EQ(CData.userTexts[0].size(), USER_TEXT_MAX);
}

// The plain definition: the first position where the literal matches.
TEST(TemplateReader, FindLiteralAgreesWithAPlainScan) {
    // The fixed seed makes each run try the same cases. Two of the four letters are CR and LF, so
    // line ends, where a literal may match text of another length, come up often.
    std::mt19937 random(7);
    const char alphabet[] = "ab\r\n";
    for (int round = 0; round < 3000; ++round) {
        std::string buffer, literal;
        int n = random() % 24, m = 1 + random() % 5;
        for (int k = 0; k < n; ++k) {
            buffer += alphabet[random() % 4];
        }
        for (int k = 0; k < m; ++k) {
            literal += alphabet[random() % 4];
        }
        size_t from = random() % (buffer.size() + 1);
        size_t expected = std::string::npos;
        // Goes up to and including the end of the buffer, as the start position may be there too.
        for (size_t p = from; p <= buffer.size(); ++p) {
            if (MatchLiteralAt(buffer, p, literal) != std::string::npos) {
                expected = p;
                break;
            }
        }
        ASSERT_EQ(FindLiteral(buffer, from, literal), expected)
            << "buffer " << testing::PrintToString(buffer) << " literal "
            << testing::PrintToString(literal) << " from " << from;
    }
}

TEST(TemplateEngine, AScopeShowsItsFormatAndReceivesWhatAFileDeclares) {
    ElementFormat format;
    format.tileWidth = 16;
    format.tileHeight = 32;
    format.displayMask = 0x3ff;
    format.tileBase = 4;
    format.userTexts = UserTextBlock{"own first", "own second"};
    {
        // While the scope lives, the tile size, mask and tile base show the format's values and
        // the user texts are its own. sizex was given no value and shows 0.
        PlaceholderScope scope(format);
        CTextWriter out;
        WriteTemplate("%tilex%*%tiley% %$gfxmask% %tilebase% %sizex% %user[1]%|%user[2]%", out);
        EXPECT_EQ(out.Bytes(), "16*32 3ff 4 0 own first|own second");
        // Reading stores into the variables of the scope, not into the settings, as the checks
        // after the block confirm. The text is matched to its end, 8 characters.
        EXPECT_EQ(MatchTemplate(0, "8*64 w5;", "%tilex%*%tiley% w%sizex%;"), 8u);
        EXPECT_EQ(scope.variables.tileX, 8);
        EXPECT_EQ(scope.variables.tileY, 64);
        EXPECT_EQ(scope.variables.sizeX, 5);
    }
    EXPECT_EQ(FindPlaceholder("tilex")->variable, nullptr);
    EXPECT_EQ(Settings.convert.tilex, 8);
    // Without user texts of its own, a format writes the current output format's.
    PlaceholderScope scope{ElementFormat{}};
    EXPECT_EQ(CData.userTexts[0], "#include \"def.h\"");
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}
