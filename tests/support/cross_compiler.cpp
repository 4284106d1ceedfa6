/*
 * Builds shell commands for the ARM tools, runs them and turns their output into something a test
 * can check. CrossCompilerOrSkip comes first: it finds both tools through FindOnPath, and its
 * result is passed to the two checks. CompileMessages and DefinesGlobalSymbol quote their paths
 * and hand the whole line to RunCommand, which returns status and text together.
 */
#include "support/cross_compiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {
// The quotes keep the shell from splitting a path at its spaces.
std::string Quote(const std::filesystem::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

struct CommandResult {
    // Stays -1 when no pipe could be opened, so a command that never started does not pass for
    // success.
    int status = -1;
    std::string output;  // standard output and error together
};

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        result.output = "cannot run: " + command;
        return result;
    }
    std::array<char, 4096> buffer;
    size_t read;
    // Drains the pipe before pclose, which closes this end: a command still writing would be cut
    // off and its messages lost.
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), read);
    }
    result.status = pclose(pipe);
    return result;
}
}  // namespace

std::optional<std::filesystem::path> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        // An empty entry is passed over: in "/a::/b" the second has start and end both 3, and the
        // search goes on at 4.
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<CrossCompiler> CrossCompilerOrSkip() {
    std::optional<std::filesystem::path> gcc = FindOnPath("arm-none-eabi-gcc");
    std::optional<std::filesystem::path> nm = FindOnPath("arm-none-eabi-nm");
    if (!gcc || !nm) {
        // GTEST_SKIP returns from the function it stands in, which must return nothing.
        [] {
            GTEST_SKIP() << "arm-none-eabi-gcc and arm-none-eabi-nm are not on PATH (Debian "
                            "gcc-arm-none-eabi and libnewlib-arm-none-eabi)";
        }();
        return std::nullopt;
    }
    return CrossCompiler{*gcc, *nm};
}

std::string CompileMessages(const CrossCompiler& compiler, const std::filesystem::path& file,
                            SourceLanguage language, const std::string& flags,
                            const std::filesystem::path& object) {
    std::string command =
        Quote(compiler.gcc) +
        (language == SourceLanguage::C99 ? " -x c -std=c99" : " -x c++ -std=c++17") +
        " -mcpu=arm7tdmi -Wall -Wextra -Werror " + flags + " -c " + Quote(file) + " -o " +
        (object.empty() ? std::string("/dev/null") : Quote(object));
    CommandResult result = RunCommand(command);
    if (result.status == 0) {
        return "";
    }
    if (result.output.empty()) {
        return "exit status " + std::to_string(result.status);
    }
    // The first lines name the file, the line and the warning; the rest quotes the source.
    size_t end = 0;
    // Each round moves end just past a newline. Without a final newline it becomes size + 1, which
    // ends the loop, and substr clips it: "a\nb" gives 2, then 4, and comes back whole.
    for (int line = 0; line < 3 && end < result.output.size(); ++line) {
        end = std::min(result.output.find('\n', end), result.output.size()) + 1;
    }
    return result.output.substr(0, end);
}

bool DefinesGlobalSymbol(const CrossCompiler& compiler, const std::filesystem::path& object,
                         const std::string& symbol) {
    CommandResult result = RunCommand(Quote(compiler.nm) + " -g --defined-only " + Quote(object));
    std::istringstream lines(result.output);
    std::string address, kind, name;
    // Each defined symbol is read as three words. After a failed run the loop is not entered and
    // the answer is false.
    while (result.status == 0 && lines >> address >> kind >> name) {
        if (name == symbol) {
            return true;
        }
    }
    return false;
}
