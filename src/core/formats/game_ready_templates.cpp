// The game-ready texts of the built-in format "Standard", and the keys that define them.
#include "formats/game_ready_templates.h"

#include "formats/output_format.h"

namespace {
// Shared by the C files and the headers. The assembler stub has its own lines, because there "@"
// begins a comment instead of "//".
constexpr char kSignature[] = "//%file%\r\n//Converti avec Tessellatrix par Zendrik\r\n";

// A compressed array: the comment lines a reader takes the element's facts from, then one word
// array, word-aligned whatever align= says (the BIOS calls read words).
std::string PackedDeclaration(const std::string& facts, const std::string& array) {
    // The array is counted in %words%, as its type is unsigned int, while the comments give sizes
    // in bytes. The escape \xE9 is a single byte and ends before the "m", which is no hexadecimal
    // digit.
    return std::string(kSignature) + facts +
           "//Compression: %compression%, %unpacked% octets\r\n"
           "//M\xE9moire: %bytes% octets\r\n\r\n"
           "const unsigned int __attribute__((aligned(4))) %name%" +
           array + "[%words%]=\t{\r\n";
}

// An array's lines in the header: its macros (the array's name in capitals, then what they
// give), then its declaration with its whole size, so that sizeof works where it is included.
std::string HeaderEntry(const std::string& macro, const std::string& facts,
                        const std::string& declaration) {
    // With "_MAP" the first line becomes `#define %macro%_MAP_BYTES %bytes%`. The facts must end
    // with their own line break, as Macro's results do.
    return "#define %macro%" + macro + "_BYTES %bytes%\r\n" + facts + declaration + "\r\n";
}

std::string PackedHeaderEntry(const std::string& macro, const std::string& facts,
                              const std::string& array) {
    // Adds the unpacked size to the facts, beside the stored size that HeaderEntry gives.
    return HeaderEntry(
        macro, facts + "#define %macro%" + macro + "_UNPACKED_BYTES %unpacked%\r\n",
        "extern const unsigned int __attribute__((aligned(4))) %name%" + array + "[%words%];\r\n");
}

// Macro("_MAP", "WIDTH", "%sizex%") gives `#define %macro%_MAP_WIDTH %sizex%` and a line break, so
// results can be joined as they are.
std::string Macro(const std::string& macro, const std::string& fact, const std::string& value) {
    return "#define %macro%" + macro + "_" + fact + " " + value + "\r\n";
}

// A binary file's symbol: the file's bytes where the label is, word-aligned.
std::string StubEntry(const std::string& array) {
    // The .balign has to precede the label, or the label could name padding instead of the first
    // data byte. The size is the distance from the label to the position after .incbin, so it
    // follows the file's real length without a placeholder.
    const std::string symbol = "%name%" + array;
    return "\r\n\t.global " + symbol + "\r\n\t.type " + symbol + ", STT_OBJECT\r\n\t.balign 4\r\n" +
           symbol + ":\r\n\t.incbin \"%data%\"\r\n\t.size " + symbol + ", . - " + symbol + "\r\n";
}
}  // namespace

GameReadyTemplates StandardGameReadyTemplates() {
    GameReadyTemplates t;
    // The facts are built once and used by both the plain and the packed header, so a program
    // finds the same macro names whichever way the data is stored.
    const std::string bitmapFacts = Macro("_BITMAP8", "WIDTH", "%sizex%") +
                                    Macro("_BITMAP8", "HEIGHT", "%sizey%") +
                                    Macro("_BITMAP8", "DEPTH", "%depth%");
    const std::string paletteFacts = Macro("_PALETTE", "COUNT", "%size%");
    const std::string tilesFacts =
        Macro("_TILES", "COUNT", "%size%") + Macro("_TILES", "DEPTH", "%depth%") +
        Macro("_TILES", "TILE_WIDTH", "%tilex%") + Macro("_TILES", "TILE_HEIGHT", "%tiley%");
    const std::string mapFacts = Macro("_MAP", "WIDTH", "%sizex%") +
                                 Macro("_MAP", "HEIGHT", "%sizey%") +
                                 Macro("_MAP", "DEPTH", "%depth%");

    // ReadElementLink matches compressed files against these texts and takes the link from %link%,
    // so a changed text may no longer match files already written. The palette's text has no
    // %link%, and lists and the empty kind are given no text here.
    t.packed[KIND_BITMAP] = PackedDeclaration(
        "//Bitmap %depth% bits (\"%link%\")\r\n//Taille: %sizex%*%sizey%\r\n", "_bitmap8");
    t.packed[KIND_PALETTE] = PackedDeclaration("//Palette\r\n//Taille: %size%\r\n", "_palette");
    t.packed[KIND_TILESET] = PackedDeclaration(
        "//Tileset %depth% bits (\"%link%\")\r\n//Taille: %tilex%*%tiley%*%size%\r\n", "_tiles");
    t.packed[KIND_MAP] = PackedDeclaration(
        "//Map %depth% bits (\"%link%\",%tilebase%,%$gfxmask%)\r\n"
        "//Taille: %tilex%*%tiley% * %sizex%*%sizey%\r\n",
        "_map");

    // Bitmaps and maps are declared as rows of columns, height first; tiles are one flat array of
    // %memory% entries.
    t.header[KIND_BITMAP] =
        HeaderEntry("_BITMAP8", bitmapFacts,
                    "extern const unsigned %type% %user[2]%%name%_bitmap8[%sizey%][%sizex%];\r\n");
    t.header[KIND_PALETTE] =
        HeaderEntry("_PALETTE", paletteFacts,
                    "extern const unsigned short %user[2]%%name%_palette[%size%];\r\n");
    t.header[KIND_TILESET] = HeaderEntry(
        "_TILES", tilesFacts, "extern const unsigned %type% %user[2]%%name%_tiles[%memory%];\r\n");
    t.header[KIND_MAP] =
        HeaderEntry("_MAP", mapFacts,
                    "extern const unsigned %type% %user[2]%%name%_map[%sizey%][%sizex%];\r\n");
    // The suffixes must be those given to PackedDeclaration above, or the header would declare
    // arrays that the C files do not define.
    t.headerPacked[KIND_BITMAP] = PackedHeaderEntry("_BITMAP8", bitmapFacts, "_bitmap8");
    t.headerPacked[KIND_PALETTE] = PackedHeaderEntry("_PALETTE", paletteFacts, "_palette");
    t.headerPacked[KIND_TILESET] = PackedHeaderEntry("_TILES", tilesFacts, "_tiles");
    t.headerPacked[KIND_MAP] = PackedHeaderEntry("_MAP", mapFacts, "_map");

    // The same suffixes again, so that the headers' declarations link to the binary files'
    // symbols.
    t.stub[KIND_BITMAP] = StubEntry("_bitmap8");
    t.stub[KIND_PALETTE] = StubEntry("_palette");
    t.stub[KIND_TILESET] = StubEntry("_tiles");
    t.stub[KIND_MAP] = StubEntry("_map");

    // Eight words go on a line, each as eight hexadecimal digits, the full width of 32 bits. The
    // number of \b depends on how packedElement ends: one for its blank before a line break, two
    // for its comma and blank before the closing brace. A change to that ending needs a change to
    // both.
    t.packedEvery = 8;
    t.packedEveryX = "\b\r\n";
    t.packedElement = "0x%08x, ";
    t.packedEnd = "\b\b};\r\n";

    // Opens the include guard and, for C++, an extern "C" block that keeps the array names
    // unmangled. Both stay open for the entries that follow.
    t.headerStart = std::string(kSignature) +
                    "\r\n#ifndef TESSELLATRIX_%macro%_H\r\n#define TESSELLATRIX_%macro%_H\r\n\r\n"
                    "#ifdef __cplusplus\r\nextern \"C\" {\r\n#endif\r\n\r\n";
    // Closes what headerStart opened, in reverse order: the extern "C" brace with its own #endif,
    // then the guard.
    t.headerEnd = "#ifdef __cplusplus\r\n}\r\n#endif\r\n\r\n#endif\r\n";
    t.stubStart =
        "@ %file%\r\n@ Converti avec Tessellatrix par Zendrik\r\n\r\n\t.section .rodata\r\n";
    return t;
}

std::string* GameReadyKindField(GameReadyTemplates& templates, int kind, const std::string& key) {
    // Checked before the casts below, where a negative kind would turn into a huge index.
    if (kind < 0 || kind >= kGameReadyKindSlots) {
        return nullptr;
    }
    if (key == "packed")
        return &templates.packed[size_t(kind)];
    if (key == "header")
        return &templates.header[size_t(kind)];
    if (key == "header_packed")
        return &templates.headerPacked[size_t(kind)];
    if (key == "stub")
        return &templates.stub[size_t(kind)];
    return nullptr;
}

// These texts belong to the whole format, so no kind is needed. The count packedEvery is not found
// here because it is a number.
std::string* GameReadyFormatField(GameReadyTemplates& templates, const std::string& key) {
    if (key == "packed_element")
        return &templates.packedElement;
    if (key == "packed_every_x")
        return &templates.packedEveryX;
    if (key == "packed_end")
        return &templates.packedEnd;
    if (key == "header_start")
        return &templates.headerStart;
    if (key == "header_end")
        return &templates.headerEnd;
    if (key == "stub_start")
        return &templates.stubStart;
    if (key == "stub_end")
        return &templates.stubEnd;
    return nullptr;
}

// Kept apart from the text keys so that the definition reader parses the value as a number instead
// of asking for a quoted text.
bool IsGameReadyRepeatKey(const std::string& key) {
    return key == "packed_n_every";
}
