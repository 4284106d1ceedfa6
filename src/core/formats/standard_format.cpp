// The built-in output format "Standard". Its texts are part of the file formats users already
// have on disk: change nothing here without keeping old files readable.
#include "formats/output_format.h"

namespace {
// Arguments reach TemplateSet by position, and six of them are plain strings in a row, so a
// swapped pair would compile without complaint. They are taken by value and moved on to avoid a
// second copy.
TemplateSet Set(std::string declaration, int32_t nEvery, std::string everyX, std::string element,
                std::string element2, std::string element3, std::string line, std::string end,
                std::string ext) {
    return TemplateSet{std::move(declaration), nEvery,
                       std::move(everyX),      std::move(element),
                       std::move(element2),    std::move(element3),
                       std::move(line),        std::move(end),
                       std::move(ext)};
}
}  // namespace

OutputFormat StandardFormat() {
    OutputFormat f;
    f.name = "Standard";
    f.sets[KIND_EMPTY] = TemplateSet{};
    // The element type comes from %type%, so 15- and 32-bit bitmaps declare what they hold.
    // Each row of the [HEIGHT][WIDTH] array has its own braces, as the maps' rows do, so the
    // file compiles with -Wall -Werror; bitmap files written before, whose rows run on with no
    // braces, still read (the %+if% below, and GbaLoadBitmap for the rows).
    f.sets[KIND_BITMAP] =
        Set("//%file%\r\n//Converti avec Tessellatrix par Zendrik\r\n"
            "//Bitmap %depth% bits (\"%link%\")\r\n//Taille: %sizex%*%sizey%\r\n"
            "//M\xE9moire: %memory% octets\r\n\r\n"
            "const unsigned %type% %user[2]%%name%_bitmap8[%sizey%][%sizex%]=\t{\r\n"
            "%+if=\t{%\t{%+else%%+end%",
            12, "\b\r\n", "0x%02x, ", "0x%04x, ", "0x%08x, ", "\b\b},\r\n\t{",
            "\b\b\b\b\b\r\n};\r\n", ".bmp.c");
    f.sets[KIND_PALETTE] =
        Set("//%file%\r\n//Converti avec Tessellatrix par Zendrik\r\n//Palette\r\n"
            "//Taille: %size%\r\n//M\xE9moire: %memory% octets\r\n\r\n"
            "const unsigned short %user[2]%%name%_palette[%size%]=\t{\r\n",
            8, "\b\r\n", "0x%04x, ", "", "", "\b\r\n", "\b\b};\r\n", ".pal.c");
    f.sets[KIND_TILESET] =
        Set("//%file%\r\n//Converti avec Tessellatrix par Zendrik\r\n"
            "//Tileset %+if<>(%%depth% bits (\"%link%\")%+else%(\"%link%\")%+end%\r\n"
            "//Taille: %tilex%*%tiley%*%size%\r\n//M\xE9moire: %memory% octets\r\n\r\n"
            "const unsigned %type% %user[2]%%name%_tiles[%memory%]=\t{\r\n",
            12, "\b\r\n", "0x%02x, ", "0x%04x, ", "0x%08x, ", "", "\b\b};\r\n", ".til.c");
    f.sets[KIND_MAP] = Set(
        "//%file%\r\n//Converti avec Tessellatrix par Zendrik\r\n"
        "//Map (\"%null%\",\"%link%\"%+if=,%,%tilebase%,%$gfxmask%)%+else%)%+end%\r\n"
        "//Taille: %tilex%*%tiley% * %sizex%*%sizey%\r\n//M\xE9moire: %memory% octets\r\n"
        "%+if<>c%\r\nc%+else%c%+endif%onst unsigned %type% %user[2]%%name%_map[%sizey%][%sizex%]"
        "=\t{\r\n\t{",
        8, "\b\r\n", "0x%04x, ", "0x%02x, ", "0x%08x, ", "\b\b},\r\n\t{", "\b\b\b\b\b\r\n};\r\n",
        ".map.c");
    f.sets[KIND_LIST] = Set(
        "//%file%\r\n//Converti avec Tessellatrix par Zendrik\r\n"
        "//Liste (\"%link%\"%+if=,%, \"%model%\")%+else%)%+end%\r\n"
        "//Taille: %tilex%*%tiley%\r\n//M\xE9moire: %memory% octets\r\n\r\n"
        "%user[1]%\r\n\r\n"
        "const unsigned int %name%_liste_nbEle=%size%;\r\n\r\n"
        "%user[2]%const %type% %name%_liste[]=\t{",
        0, "", "\r\n\t{#type#,#x#,#y##+param:\",\":\"\"#},", "", "", "", "\r\n};\r\n", ".lst.c");
    f.type8 = "char";
    f.type16 = "short";
    f.type32 = "long";
    f.typesd = "SPRITE_LISTE";
    f.user[1] = "#include \"def.h\"";
    f.gameReady = StandardGameReadyTemplates();
    return f;
}
