// The installed program: `cmake --install` into a scratch prefix, then the installed copy run
// from another folder converts as the build does, with its libraries found through relative run
// paths and its files where it looks for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// What readelf -d says of the file (written to scratch on the way).
std::string DynamicSection(const fs::path& file, const fs::path& scratch) {
    std::string readelf = "readelf -d " + Quoted(file) + " > " + Quoted(scratch) + " 2>&1";
    EXPECT_EQ(std::system(readelf.c_str()), 0) << file;
    return FileText(scratch);
}
}  // namespace

// The built program and libraries never look for a library in the folder they are started
// from: no run path of theirs has an empty entry (which the loader takes as the current folder).
TEST(Install, BuiltFilesSearchNoLibraryInTheCurrentFolder) {
    ScratchFolder scratch;
    std::vector<fs::path> files = {TESSELLATRIX_BINARY,
                                   fs::path(TESSELLATRIX_BUILD_DIR) / "libtessellatrix_core.so"};
    if (TESSELLATRIX_HAVE_GUI) {
        files.push_back(fs::path(TESSELLATRIX_BUILD_DIR) / "libtessellatrix_gui.so");
    }
    for (const fs::path& file : files) {
        std::string dynamic = DynamicSection(file, scratch / "dynamic.txt");
        size_t at = dynamic.find("runpath: [");
        if (at == std::string::npos) {
            continue;
        }
        std::string runPath = dynamic.substr(at + 10, dynamic.find(']', at) - at - 10);
        EXPECT_FALSE(runPath.empty() || runPath.front() == ':' || runPath.back() == ':' ||
                     runPath.find("::") != std::string::npos)
            << file << ": " << runPath;
    }
}

TEST(Install, TheInstalledProgramRunsFromAnyFolder) {
    ScratchFolder prefix;
    std::string install = Quoted(TESSELLATRIX_CMAKE) + " --install " +
                          Quoted(TESSELLATRIX_BUILD_DIR) + " --prefix " + Quoted(prefix.path()) +
                          " > " + Quoted(prefix / "install.log") + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << prefix.Read("install.log");

    std::vector<std::string> installed = {
        "bin/tessellatrix",
        "lib/tessellatrix/libtessellatrix_core.so",
        "share/applications/tessellatrix.desktop",
        "share/icons/hicolor/scalable/apps/tessellatrix.svg",
        "share/mime/packages/tessellatrix.xml",
    };
    if (TESSELLATRIX_HAVE_GUI) {
        installed.push_back("lib/tessellatrix/libtessellatrix_gui.so");
    }
    if (fs::exists(fs::path(TESSELLATRIX_SOURCE_DIR) / "docs/help.html")) {
        installed.push_back("share/doc/tessellatrix/help.html");
    }
    // The splash is installed from wherever the desktop module's sources keep it.
    bool splash = false;
    for (const char* folder : {"docs", "src/gui", "data", "resources", "packaging"}) {
        fs::path under = fs::path(TESSELLATRIX_SOURCE_DIR) / folder;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(under, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            splash = splash || it->path().filename() == "vellumix.png";
        }
    }
    if (splash) {
        installed.push_back("share/tessellatrix/vellumix.png");
    }
    for (const std::string& file : installed) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    // The installed libraries find each other through run paths relative to themselves, none of
    // them into the build (debug information may still name the source files). The program links
    // no library of its own and has no run path.
    std::vector<std::pair<std::string, std::string>> runPaths = {
        {"bin/tessellatrix", ""},
        {"lib/tessellatrix/libtessellatrix_core.so", "Library runpath: [$ORIGIN]"}};
    if (TESSELLATRIX_HAVE_GUI) {
        runPaths.push_back(
            {"lib/tessellatrix/libtessellatrix_gui.so", "Library runpath: [$ORIGIN]"});
    }
    for (const auto& [file, runPath] : runPaths) {
        std::string dynamic = DynamicSection(prefix / file, prefix / "dynamic.txt");
        if (runPath.empty()) {
            EXPECT_EQ(dynamic.find("runpath"), std::string::npos) << dynamic;
        } else {
            EXPECT_NE(dynamic.find(runPath), std::string::npos) << dynamic;
        }
        EXPECT_EQ(dynamic.find(TESSELLATRIX_BUILD_DIR), std::string::npos) << dynamic;
    }
    // The desktop entry opens projects of the MIME type that .kpj files have.
    std::string entry = FileText(prefix / "share/applications/tessellatrix.desktop");
    EXPECT_NE(entry.find("Exec=tessellatrix %f"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-tessellatrix-project;"), std::string::npos);
    std::string mime = FileText(prefix / "share/mime/packages/tessellatrix.xml");
    EXPECT_NE(mime.find("<mime-type type=\"application/x-tessellatrix-project\">"),
              std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.kpj\"/>"), std::string::npos);

    ScratchFolder work;
    WritePng(work / "hero.png", 16, 8, [](int x, int) { return Rgb(x * 16, 0, 255 - x * 16); });
    ProgramResult result =
        RunProgramFile(prefix / "bin/tessellatrix", {"game.kpj", "-tset src=hero col=16 +16c"},
                       work.path(), {"LD_LIBRARY_PATH="});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::exists(work / "hero.til.c"));
    EXPECT_EQ(ReadTiles((work / "hero.til.c").string()).tiles8, 2);
    ProgramResult version = RunProgramFile(prefix / "bin/tessellatrix", {"--version"}, work.path());
    EXPECT_EQ(version.out, "tessellatrix " TESSELLATRIX_VERSION "\n");
}
