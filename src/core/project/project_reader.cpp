// Reading the project file. A text project is checked whole first (project_layout.h): only then
// do the records of its files section go into the element table and its infos and data sections
// run as scripts, so a file that cannot be taken whole changes nothing. A file that does not
// start with the header may hold the older binary layout, which is loaded after a backup copy.
#include <filesystem>
#include <system_error>
#include <variant>

#include "base/file_io.h"
#include "base/file_read_log.h"
#include "base/host.h"
#include "project/elements.h"
#include "project/files_section.h"
#include "project/project_file.h"
#include "project/project_file_as_read.h"
#include "project/project_layout.h"
#include "project/project_unread.h"
#include "script/script_runner.h"
#include "script/script_state.h"

namespace {
void RunSection(const std::string& path, const std::string& text, std::size_t position) {
    ScriptFile file(path, text, position);
    RunScript(&file);
}

bool RefuseAsNoProject(const std::string& path) {
    ShowMessageBox("Error",
                   "None of the built-in filters can load the project file.\nTessellatrix will "
                   "now start with a new (empty) project.",
                   MsgButtons::Ok, MsgIcon::Error);
    SayProjectUnread(path, "it holds no project");
    return false;
}

// The older layout replaces the table only once the file is known to hold it whole and a
// backup copy is written, since the next save writes the text layout over it.
bool LoadOldLayout(const std::string& path, const std::string& bytes) {
    std::optional<std::vector<Element>> records = ReadOldProject(bytes);
    if (!records) {
        return RefuseAsNoProject(path);
    }
    ShowMessageBox("Attention",
                   "This is an older project file version (or newer)\nTessellatrix will try to "
                   "update of this file, but will first back it up as Projet.kpj.bak, ok?",
                   MsgButtons::Ok, MsgIcon::Warning);
    if (!WriteFileSafely(ResolvePath(path) + ".bak", bytes)) {
        return false;  // without a backup the old file must not be replaced
    }
    ClearProject();
    for (Element& record : *records) {
        AddElement(std::move(record));
    }
    return true;
}

bool LoadTextLayout(const std::string& path, const std::string& text) {
    std::variant<ProjectLayout, ProjectDamage> read = ReadProjectLayout(text);
    if (const ProjectDamage* damage = std::get_if<ProjectDamage>(&read)) {
        SayProjectUnread(path, damage->reason);
        return false;
    }
    const ProjectLayout& layout = std::get<ProjectLayout>(read);
    ClearProject();
    for (const Element& record : layout.records) {
        AppendElement(record);
    }
    if (layout.infos) {
        RunSection(path, text, *layout.infos);
    }
    if (layout.data) {
        ProjectFile.DataSectionText = text.substr(*layout.data);
        RunSection(path, text, *layout.data);
    }
    return true;
}
}  // namespace

std::optional<std::size_t> FindSection(const std::string& text, const std::string& name,
                                       const std::optional<std::string>& otherName) {
    for (const TextLine& line : SplitLines(text)) {
        std::optional<std::string> section = SectionNameOf(line.text);
        if (section && (*section == name || (otherName && *section == *otherName))) {
            return line.next;
        }
    }
    return std::nullopt;
}

bool LoadProject(const std::string& path) {
    ProjectFile.DataSectionText.reset();
    FileReadLog read;
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (bytes && !read.reads().empty()) {
        NoteProjectFileRead(read.reads().back().path, read.reads().back().version, *bytes);
    }
    if (!bytes) {
        std::error_code ec;
        // A missing file is a new project; one that exists but cannot be read is an error.
        if (!std::filesystem::exists(ResolvePath(path), ec)) {
            return true;
        }
        SayProjectFileUnreadable(path);
        return false;
    }
    if (bytes->empty()) {
        return true;
    }
    std::string text = TextFromFile(*bytes);
    if (!text.starts_with(kProjectHeader)) {
        return LoadOldLayout(path, *bytes);
    }
    return LoadTextLayout(path, text);
}

std::vector<Element> ProjectElementsOf(const std::string& text) {
    std::vector<Element> records;
    std::vector<TextLine> lines = SplitLines(text);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        std::optional<std::string> section = SectionNameOf(lines[at].text);
        if (section && (*section == "fichiers" || *section == "files")) {
            ReadFilesSection(lines, at + 1,
                             [&records](const Element& record) { records.push_back(record); });
            break;
        }
    }
    return records;
}
