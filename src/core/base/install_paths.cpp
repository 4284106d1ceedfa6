/*
 * Finds installed files by trying the program's own folder first and the installed layout second,
 * so a build uses its own files even when it lies near an installed copy. The manual and splash
 * lookups take the folder from App.ProgramFolder, which must be set before they are called.
 */
#include "base/install_paths.h"

#include <filesystem>
#include <system_error>

#include "base/app_state.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kModule = "libtessellatrix_gui.so";

// The first of the candidates that is a regular file (a link to one counts).
std::string FirstFile(std::initializer_list<fs::path> candidates) {
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        // With an error code given, a missing or unreadable candidate counts as false instead of
        // throwing.
        if (fs::is_regular_file(candidate, ec)) {
            // Removes the ".." from the text: /usr/bin/../share/x becomes /usr/share/x.
            return candidate.lexically_normal().string();
        }
    }
    return {};
}
}  // namespace

std::string FindDesktopModule(const std::string& programFolder) {
    fs::path folder(programFolder);
    return FirstFile({folder / kModule, folder / ".." / "lib" / "tessellatrix" / kModule});
}

std::string FindProgramFile(const std::string& programFolder, const std::string& name,
                            const std::string& shareFolder) {
    fs::path folder(programFolder);
    return FirstFile({folder / name, folder / ".." / "share" / shareFolder / name});
}

std::string HelpFilePath() {
    return FindProgramFile(App.ProgramFolder, "help.html", "doc/tessellatrix");
}

std::string SplashImagePath() {
    return FindProgramFile(App.ProgramFolder, "vellumix.png", "tessellatrix");
}
