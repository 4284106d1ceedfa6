// The ARM cross compiler of the console (Debian gcc-arm-none-eabi), for the checks that the
// written C files compile clean: as C99 and as C++17, with every warning an error. Without it
// on PATH those tests are skipped, saying what is missing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The first executable `program` in the folders of PATH.
std::optional<std::filesystem::path> FindOnPath(const std::string& program);

struct CrossCompiler {
    std::filesystem::path gcc, nm;
};

// For a test's body (or SetUp): the compiler and nm, or nothing after GTEST_SKIP (the caller
// returns at once).
std::optional<CrossCompiler> CrossCompilerOrSkip();

enum class SourceLanguage { C99, Cxx17 };

// Compiles `file` to an object (`object`, or nowhere) with -Wall -Wextra -Werror and `flags`;
// the first lines of the compiler's messages, "" when it compiled clean. A failure to run says
// so.
std::string CompileMessages(const CrossCompiler& compiler, const std::filesystem::path& file,
                            SourceLanguage language, const std::string& flags = "",
                            const std::filesystem::path& object = {});

// Whether the object defines `symbol` with external linkage (what a program links against).
bool DefinesGlobalSymbol(const CrossCompiler& compiler, const std::filesystem::path& object,
                         const std::string& symbol);
