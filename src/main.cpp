// The tessellatrix executable. Batch modes run on the engine alone; only the interactive mode
// loads the desktop module (and with it Qt), so conversions from a Makefile start fast.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/app_state.h"
#include "base/install_paths.h"

namespace {
// The text is matched by the HelpAloneIsNoCommand test: it has to begin with "usage: tessellatrix"
// and hold the listed tokens, down to pics/hero.til.c, so a change of wording may need a change
// there too.
const char kUsage[] =
    "usage: tessellatrix [PROJECT] [COMMANDS | STATEMENTS | --edit NAME]\n"
    "\n"
    "  tessellatrix                        open projet.kpj in the desktop editor\n"
    "  tessellatrix game.kpj               open game.kpj in the desktop editor\n"
    "  tessellatrix game.kpj --edit level1\n"
    "                                      open game.kpj with the map (or object list)\n"
    "                                      level1 in the map editor; the words after\n"
    "                                      --edit are its name, never commands\n"
    "  tessellatrix game.kpj -tset src=hero +16c col=16\n"
    "                                      run conversion commands (separated by \":\"),\n"
    "                                      save the project and exit\n"
    "  tessellatrix game.kpj 'convert.shades 16; system.maxObjects 1'\n"
    "                                      run script statements (separated by \";\"),\n"
    "                                      save the project and exit\n"
    "\n"
    "Without a project name, projet.kpj in the current folder is used. File names in commands\n"
    "are taken from the project's folder, and the C files are written there: src=pics/hero\n"
    "with tset gives pics/hero.til.c, pics/hero.pal.c and pics/hero.map.c; with bmp,\n"
    "pics/hero.bmp.c and pics/hero.pal.c (cmode=15 and cmode=32 bitmaps have no palette file).\n"
    "Each written element is added to the project. A file of another element's set is never\n"
    "replaced: share it with upal= or util=, or give another name.\n"
    "\n"
    "Conversion tokens ([+|-|!]name[=value]; the kind comes first, then src=):\n"
    "  tset | bmp               a tileset with palette and map | a bitmap with palette\n"
    "  src=FILE                 the image; without extension .bmp .png .jpg .gif .tif are tried\n"
    "  src=A,B,C                several images: one tileset and palette, a map named after each\n"
    "  dst=BASE map=BASE pal=BASE  other output names (BASE.til.c or .bmp.c, .map.c, .pal.c)\n"
    "  +16c | -16c              the 4-bit | 8-bit mode, colours set to 16 | 256 (give col= after)\n"
    "  col=N                    colours; more than 16 with +16c uses several 16-colour banks\n"
    "  cmode=4|8|15|32          a colour mode by its bits (sets the colours after all tokens)\n"
    "  upal=NAME util=NAME      start from an existing palette | tileset element (! not shared)\n"
    "  -gmap -opt +txt          no map | keep identical tiles | text map entries\n"
    "  mapmode=8|16|32          map entry size\n"
    "  tdim=WxH mdim=WxH        tile size (8 to 64, multiples of 8) | map size in pixels\n"
    "  +flip +share             fewer tiles: mirrored tiles once | equal bank pixels once\n"
    "  +exact                   keep every colour: refuse colours that do not fit, saying why\n"
    "  +header (+h)             BASE.h declaring the set: sizes, extern \"C\" (convert.header)\n"
    "  +bin                     raw bytes: BASE.til.bin .map.bin .pal.bin .bmp.bin, and with\n"
    "                           +header a BASE.s stub that .incbin's them (convert.binary)\n"
    "  comp=lz77|rle|huff4|huff8|none   BIOS compression of every array but the palette;\n"
    "                           comptil= compmap= compbmp= comppal= set one kind\n"
    "  dither=floyd|ord4|ord8|none  this command's dithering (convert.dither sets it for all)\n"
    "  name= nametil= namepal= namemap= namebmp=   C symbol names\n"
    "  align=4 palettemask=0|1 mirrormask=0|1      GBA options, saved in the project\n"
    "\n"
    "Maps of the Tiled map editor (statements; French tmx.exporter, tmx.importer):\n"
    "  tmx.export NAME, \"FILE.tmx\"   the map NAME (and the maps and object lists named after\n"
    "                                the file) as FILE.tmx, FILE.tsx and FILE.tiles.png\n"
    "  tmx.import \"FILE.tmx\", TOKENS  each layer as a map or object list beside the file, the\n"
    "                                tiles converted with the tokens into FILE's tileset\n"
    "                                (util=NAME: matched to the existing tileset NAME)\n"
    "\n"
    "Messages go to standard error as \"Title: text\".\n"
    "Exit status: 0 on success, 1 when a command failed or an error was reported.\n"
    "\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n";

using GuiEntry = int (*)(int argc, char** argv);

// A variable that is set but empty counts as not set: DISPLAY="" gives a non-null pointer to '\0'
// and so false. The null test has to come first, since getenv returns null for an unknown variable
// and reading *value would then crash.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Returns the exit status: 1 when there is no display, no loadable module or no entry point,
// otherwise whatever the module's entry returns. One of the three display variables is enough to
// go on, so QT_QPA_PLATFORM=offscreen gets past the test on a machine without a screen.
int RunDesktop(int argc, char** argv) {
    // Without a display Qt aborts the process with a page of advice; one line says more.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "tessellatrix: no display for the desktop editor (DISPLAY is not set); "
                     "give conversion commands or statements to run without it\n");
        return 1;
    }
    // Beside the program in a build, in PREFIX/lib/tessellatrix/ when installed (both found
    // from the program's own folder, never from the current one); else the loader's own search.
    std::string module = FindDesktopModule(FindProgramFolder());
    // RTLD_NOW resolves the module's symbols here, so a missing one is reported below instead of
    // stopping the editor later; RTLD_GLOBAL offers its symbols to libraries loaded after it. The
    // fallback name has no slash, which is what makes dlopen search the loader's own path.
    void* handle =
        dlopen(module.empty() ? "libtessellatrix_gui.so" : module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        // dlerror gives the text of the latest failure and clears it, so it is read once, before
        // another dl call can replace it.
        std::fprintf(stderr, "tessellatrix: cannot load the desktop module: %s\n", dlerror());
        return 1;
    }
    // dlsym looks the name up as plain text, so the module has to export it unmangled, with C
    // linkage. The compiler cannot compare the two signatures: a change to GuiEntry must be made
    // in the module as well.
    auto entry = reinterpret_cast<GuiEntry>(dlsym(handle, "TessellatrixDesktopMain"));
    if (!entry) {
        std::fprintf(stderr, "tessellatrix: the desktop module has no entry point\n");
        return 1;
    }
    // The entry gets the original arguments, program name included, and not the shortened list
    // main builds. The handle is left open, so the module's code is still mapped for exit handlers
    // that run after this returns.
    return entry(argc, argv);
}
}  // namespace

int main(int argc, char** argv) {
    // The word counts as a request for help when it is the sole argument; in "game.kpj --help" it
    // goes on to RunProgram like other words. Answering before RunProgram means no project is
    // looked for or created.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tessellatrix %s\n", TESSELLATRIX_VERSION);
        return 0;
    }
    // The program name is dropped: "tessellatrix game.kpj --edit level1" gives the words game.kpj,
    // --edit and level1. Without arguments the list is empty.
    std::vector<std::string> words(argv + 1, argv + argc);
    // The desktop is handed over as a callback, so dlopen, and Qt with it, happens when RunProgram
    // calls it and not before. The value returned here is the exit status of the process.
    return RunProgram(words, [argc, argv] { return RunDesktop(argc, argv); });
}
