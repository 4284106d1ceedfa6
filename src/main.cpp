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

namespace {
const char kUsage[] =
    "usage: tessellatrix [PROJECT] [COMMANDS | STATEMENTS]\n"
    "\n"
    "  tessellatrix                        open projet.kpj in the desktop editor\n"
    "  tessellatrix game.kpj               open game.kpj in the desktop editor\n"
    "  tessellatrix game.kpj -tset src=hero col=16 +16c\n"
    "                                      run conversion commands (separated by \":\"),\n"
    "                                      save the project and exit\n"
    "  tessellatrix game.kpj 'convert.shades 16; system.maxObjects 1'\n"
    "                                      run script statements (separated by \";\"),\n"
    "                                      save the project and exit\n"
    "\n"
    "Without a project name, projet.kpj in the current folder is used.\n"
    "Exit status: 0 on success, 1 when a command failed or an error was reported.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

using GuiEntry = int (*)(int argc, char** argv);

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

int RunDesktop(int argc, char** argv) {
    // Without a display Qt aborts the process with a page of advice; one line says more.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "tessellatrix: no display for the desktop editor (DISPLAY is not set); "
                     "give conversion commands or statements to run without it\n");
        return 1;
    }
    std::string module = App.ProgramFolder + "/libtessellatrix_gui.so";
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        handle = dlopen("libtessellatrix_gui.so", RTLD_NOW | RTLD_GLOBAL);
    }
    if (!handle) {
        std::fprintf(stderr, "tessellatrix: cannot load the desktop module: %s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<GuiEntry>(dlsym(handle, "TessellatrixDesktopMain"));
    if (!entry) {
        std::fprintf(stderr, "tessellatrix: the desktop module has no entry point\n");
        return 1;
    }
    return entry(argc, argv);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tessellatrix %s\n", TESSELLATRIX_VERSION);
        return 0;
    }
    std::vector<std::string> words(argv + 1, argv + argc);
    return RunProgram(words, [argc, argv] { return RunDesktop(argc, argv); });
}
