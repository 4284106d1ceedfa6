// The folders of src/ form a one-way stack: each #include may only go to a folder that the table
// in src/README.md allows, and only the desktop module may include Qt. Every include of every
// source file is checked, and each offence is reported with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Folder name -> the folders (and "Qt") it may include.
using Directions = std::map<std::string, std::set<std::string>>;

// Collects the text between successive pairs of backticks, in order, ignoring whatever stands
// between the pairs: "`script` `base`" gives script, then base. A last backtick without a partner
// ends the search and adds nothing, and a cell without backticks gives an empty list.
std::vector<std::string> BacktickedNames(std::string_view cell) {
    std::vector<std::string> names;
    for (size_t open = cell.find('`'); open != std::string_view::npos;
         open = cell.find('`', open)) {
        size_t close = cell.find('`', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        names.emplace_back(cell.substr(open + 1, close - open - 1));
        // The search resumes after the closing backtick; resuming on it would take it for the next
        // opening one and return the gap between two names as a name.
        open = close + 1;
    }
    return names;
}

// The rows "| `folder` | `below` `below` |" after the "## Include directions" heading.
Directions ReadDirections(std::istream& readme) {
    Directions directions;
    bool inSection = false;
    std::string line;
    while (std::getline(readme, line)) {
        if (line.starts_with("## ")) {
            // Each second-level heading sets the flag anew, so the next such heading ends the
            // section and table rows under other headings are ignored.
            inSection = line == "## Include directions";
            continue;
        }
        if (!inSection || !line.starts_with("| `")) {
            continue;
        }
        // The search starts at 1 to pass the bar that opens the row, so this finds the bar between
        // the two cells.
        size_t divider = line.find('|', 1);
        if (divider == std::string::npos) {
            continue;
        }
        // The view stops at the divider, which keeps names of the second cell out of the count
        // below; a row counts only if its first cell names exactly one folder.
        std::vector<std::string> folder =
            BacktickedNames(std::string_view(line).substr(1, divider));
        if (folder.size() != 1) {
            continue;
        }
        // Indexing creates the entry even when the second cell is empty. A folder such as base in
        // the sample is thus known to the table with nothing allowed, which Offence treats
        // differently from a folder without a row. A repeated row adds to the same set.
        std::set<std::string>& allowed = directions[folder[0]];
        for (std::string& name : BacktickedNames(std::string_view(line).substr(divider))) {
            allowed.insert(std::move(name));
        }
    }
    return directions;
}

// One parsed directive: angled tells <name> from "name", and name holds the text without its
// delimiters.
struct Include {
    bool angled = false;
    std::string name;
};

// The header a preprocessor line includes, or nothing for any other line.
std::optional<Include> ParseInclude(std::string_view line) {
    // Captures the view by reference, so each call shortens the same line that the checks below go
    // on reading.
    auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
    };
    skipBlanks();
    if (!line.starts_with('#')) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include")) {
        return std::nullopt;
    }
    line.remove_prefix(7);
    skipBlanks();
    // Requiring a delimiter here also turns away longer words that begin with "include", such as
    // include_next, and includes given through a macro.
    if (line.empty() || (line.front() != '"' && line.front() != '<')) {
        return std::nullopt;
    }
    const char close = line.front() == '"' ? '"' : '>';
    size_t end = line.find(close, 1);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // Text after the closing delimiter is dropped: `  #  include "formats/platform.h"  // comment`
    // gives angled false and the name formats/platform.h.
    return Include{close == '>', std::string(line.substr(1, end - 1))};
}

// The capital Q matches both QString and QtWidgets/QWidget. Offence asks this for angled includes
// only.
bool IsQtHeader(const std::string& name) {
    return name.starts_with('Q');
}

// Why folder may not include this header, or nothing when it may.
std::optional<std::string> Offence(const Directions& directions, const std::string& folder,
                                   const Include& include) {
    // This comes before any look at the header, so a file in a folder without a row is an offence
    // even when it includes just <vector>.
    auto row = directions.find(folder);
    if (row == directions.end()) {
        return "folder " + folder + " has no row in the table";
    }
    if (include.angled) {
        if (IsQtHeader(include.name) && !row->second.contains("Qt")) {
            return folder + " may not include Qt (<" + include.name + ">)";
        }
        return std::nullopt;
    }
    size_t slash = include.name.find('/');
    if (slash == std::string::npos) {
        return std::nullopt;  // a file beside the one that includes it
    }
    const std::string target = include.name.substr(0, slash);
    // A folder may always include itself without listing itself. Rows are not followed further:
    // formats must list base as well as script, although script may already include base.
    if (target == folder || row->second.contains(target)) {
        return std::nullopt;
    }
    // Both remaining outcomes are offences; this only chooses the message, telling an unknown
    // target from a known but forbidden one.
    if (!directions.contains(target)) {
        return folder + " includes \"" + include.name + "\", which lies in no folder of the table";
    }
    return folder + " may not include " + target + " (\"" + include.name + "\")";
}

// The table's name for a file under src/: the core folder, "gui", or "main.cpp".
std::string FolderOf(const fs::path& relative) {
    auto part = relative.begin();
    const std::string first = part->string();
    if (first == "core" && std::distance(relative.begin(), relative.end()) > 2) {
        return (++part)->string();
    }
    return first;
}

fs::path SourceRoot() {
    return fs::path(TESSELLATRIX_SOURCE_DIR) / "src";
}

// If the file can't be opened, no line is read and the table comes back empty, which the test of
// the real sources checks for first.
Directions ReadProjectDirections() {
    std::ifstream readme(SourceRoot() / "README.md");
    return ReadDirections(readme);
}

// Holds rows before and after the section as well as a heading row and a rule row, all of which
// the reader must skip.
Directions SampleDirections() {
    std::istringstream readme(
        "# Layout\n"
        "| `base` | `not-a-row` |\n"
        "## Include directions\n"
        "| folder | may include |\n"
        "|---|---|\n"
        "| `base` | |\n"
        "| `script` | `base` |\n"
        "| `formats` | `script` `base` |\n"
        "| `gui` | `formats` `script` `base` `Qt` |\n"
        "## Later\n"
        "| `app` | `base` |\n");
    return ReadDirections(readme);
}
}  // namespace

TEST(IncludeDirections, TheTableIsReadFromItsSectionOnly) {
    const Directions expected = {
        {"base", {}},
        {"script", {"base"}},
        {"formats", {"script", "base"}},
        {"gui", {"formats", "script", "base", "Qt"}},
    };
    EXPECT_EQ(SampleDirections(), expected);
}

TEST(IncludeDirections, EachIncludeIsJudgedByTheRowOfItsFolder) {
    struct Case {
        const char* folder;
        const char* line;
        bool allowed;
    };
    const Case cases[] = {
        {"script", "#include \"base/settings.h\"", true},
        {"formats", "#include \"formats/platform.h\"", true},
        {"formats", "#include \"script/script_runner.h\"", true},
        {"base", "#include \"script/script_runner.h\"", false},
        {"script", "#include \"formats/platform.h\"", false},
        {"script", "  #  include \"formats/platform.h\"  // comment", false},
        {"base", "#include \"app/startup.h\"", false},
        {"formats", "#include \"gui/main_window.h\"", false},
        {"gui", "#include \"formats/platform.h\"", true},
        {"base", "#include \"nowhere/x.h\"", false},
        {"base", "#include \"beside.h\"", true},
        {"base", "#include <vector>", true},
        {"base", "#include <QString>", false},
        {"formats", "#include <QtWidgets/QWidget>", false},
        {"gui", "#include <QWidget>", true},
        {"base", "// #include \"app/startup.h\"", true},
        {"base", "#define include \"app/startup.h\"", true},
        {"unknown", "#include <vector>", false},
    };
    const Directions directions = SampleDirections();
    for (const Case& c : cases) {
        // A line that is no include yields no offence and so counts as allowed, as the
        // commented-out include and the #define do.
        std::optional<Include> include = ParseInclude(c.line);
        std::optional<std::string> offence =
            include ? Offence(directions, c.folder, *include) : std::nullopt;
        EXPECT_EQ(!offence.has_value(), c.allowed) << c.folder << ": " << c.line;
    }
}

TEST(IncludeDirections, EveryIncludeOfTheSourcesGoesDownTheStack) {
    const Directions directions = ReadProjectDirections();
    ASSERT_FALSE(directions.empty()) << "no table under \"## Include directions\" in src/README.md";
    // Counts parsed includes, allowed or not, so that a walk that finds nothing to check can't
    // pass as a success.
    int includes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceRoot())) {
        const fs::path extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), SourceRoot());
        const std::string folder = FolderOf(relative);
        std::ifstream file(entry.path());
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            std::optional<Include> include = ParseInclude(line);
            if (!include) {
                continue;
            }
            ++includes;
            // ADD_FAILURE doesn't end the test, so one run lists all offences.
            if (std::optional<std::string> offence = Offence(directions, folder, *include)) {
                ADD_FAILURE() << "src/" << relative.string() << ":" << number << ": " << *offence
                              << "; see the table in src/README.md";
            }
        }
    }
    EXPECT_GT(includes, 0) << "no source file found under " << SourceRoot();
}
