/*
 * Defines the shared App object and finds the executable's folder through Linux's /proc, giving an
 * empty string when the link cannot be read.
 */
#include "base/app_state.h"

#include <filesystem>
#include <system_error>

AppState App;

std::string FindProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return exe.parent_path().string();
}
