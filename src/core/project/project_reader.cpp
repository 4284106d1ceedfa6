// Reading the project file: the files section line by line into the element table, then the
// infos and data sections run as scripts. A file that does not start with the header is taken
// for the older binary layout, after a backup copy.
#include <filesystem>
#include <functional>
#include <system_error>

#include "base/file_io.h"
#include "base/host.h"
#include "base/text_values.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "script/script_runner.h"
#include "script/script_state.h"

namespace {
// Lines are read as a 2048-byte buffer read them: a longer line comes in pieces.
constexpr std::size_t kLineLength = 2047;

// "é" in Windows-1252, and in UTF-8 for files edited on Linux.
const char kElementKey1252[] = "El\xE9ment: ";
const char kElementKeyUtf8[] = "El\xC3\xA9ment: ";
const char kDataSection1252[] =
    "donn\xE9"
    "es";
const char kDataSectionUtf8[] =
    "donn\xC3\xA9"
    "es";

// A line without its line end and leading blanks.
std::string Trimmed(std::string line) {
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    std::size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
}

// The value after one of the keys at the start of line.
std::optional<std::string> ValueAfter(const std::string& line,
                                      std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (line.starts_with(key)) {
            return line.substr(std::string(key).size());
        }
    }
    return std::nullopt;
}

std::optional<std::string> ElementNameOf(const std::string& line) {
    return ValueAfter(line, {"Element: ", kElementKey1252, kElementKeyUtf8});
}

// Applies an attribute line to record; false when the line is not an attribute (it then ends
// the record). abandon is set when a Type line names no known type.
bool ReadAttribute(const std::string& line, Element& record, bool& abandon) {
    if (std::optional<std::string> type = ValueAfter(line, {"Type: "})) {
        std::string word = type->substr(0, type->find_first_of(" \t"));
        if (word.starts_with("dossier") || word.starts_with("folder")) {
            record.flags |= FLAG_DOSSIER;
        } else if (std::optional<ElementType> code = TypeFromName(word)) {
            record.flags = (record.flags & ~MASQUE_TYPE) | *code;
        } else {
            abandon = true;
        }
        return true;
    }
    if (std::optional<std::string> file = ValueAfter(line, {"Fichier: ", "File: "})) {
        record.file = *file;
        return true;
    }
    if (std::optional<std::string> base = ValueAfter(line, {"Base: "})) {
        record.base = *base;
        return true;
    }
    if (std::optional<std::string> folder = ValueAfter(line, {"Dossier: ", "Folder: "})) {
        record.folder = *folder;
        record.flags |= FLAG_DANS_DOSSIER;
        return true;
    }
    return false;
}

void ReadFilesSection(ScriptFile& file, const std::function<void(const Element&)>& store) {
    std::string raw;
    std::optional<Element> record;
    while (file.ReadLine(raw, kLineLength)) {
        std::string line = Trimmed(raw);
        if (record) {
            bool abandon = false;
            if (ReadAttribute(line, *record, abandon)) {
                if (abandon) {
                    record.reset();
                }
                continue;
            }
            // The line that ends a record is read as any other line: a block written without
            // a separator line is not lost, and an end line after the last block ends the section.
            store(*record);
            record.reset();
        }
        if (std::optional<std::string> name = ElementNameOf(line)) {
            record = Element{};
            record->name = *name;
            continue;
        }
        std::string lower = FoldCase(line);
        if (lower.starts_with("fin") || lower.starts_with("end") || lower.starts_with(".section")) {
            return;
        }
    }
    if (record) {
        store(*record);
    }
}

void RunSection(const std::string& path, const std::string& text, std::size_t position) {
    ScriptFile file(path, text, position);
    RunScript(&file);
}

bool RecoverProject(const std::string& path, const std::string& bytes) {
    ClearProject();
    std::string resolved = ResolvePath(path);
    if (!WriteFileSafely(resolved + ".bak", bytes)) {
        return false;  // without a backup the old file must not be replaced
    }
    if (!LoadOldProject(bytes)) {
        ShowMessageBox("Error",
                       "None of the built-in filters can load the project file.\nTessellatrix "
                       "will now start with a new (empty) project.",
                       MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    return true;
}
}  // namespace

std::optional<std::size_t> FindSection(const std::string& text, const std::string& name,
                                       const std::optional<std::string>& otherName) {
    ScriptFile file(std::string(), text);
    std::string raw;
    while (file.ReadLine(raw, kLineLength)) {
        std::string line = FoldCase(Trimmed(raw));
        if (!line.starts_with(".section") || line.size() < 9) {
            continue;
        }
        // The name starts after ".section" and one separating character.
        std::string section = line.substr(9);
        if (section == name || (otherName && section == *otherName)) {
            return file.position();
        }
    }
    return std::nullopt;
}

bool LoadProject(const std::string& path) {
    DataSectionText.reset();
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        std::error_code ec;
        // A missing file is a new project; one that exists but cannot be read is an error.
        return !std::filesystem::exists(ResolvePath(path), ec);
    }
    if (bytes->empty()) {
        return true;
    }
    std::string text = TextFromFile(*bytes);
    std::string firstLine;
    ScriptFile(path, text).ReadLine(firstLine, kLineLength);
    if (firstLine != kProjectHeader) {
        ShowMessageBox("Attention",
                       "This is an older project file version (or newer)\nTessellatrix will try "
                       "to update of this file, but will first back it up as Projet.kpj.bak, ok?",
                       MsgButtons::Ok, MsgIcon::Warning);
        return RecoverProject(path, *bytes);
    }

    ClearProject();
    if (std::optional<std::size_t> files = FindSection(text, "fichiers", "files")) {
        ScriptFile file(path, text, *files);
        ReadFilesSection(file, AppendElement);
    }
    if (std::optional<std::size_t> infos = FindSection(text, "infos")) {
        RunSection(path, text, *infos);
    }
    std::optional<std::size_t> data = FindSection(text, kDataSection1252, "data");
    if (!data) {
        data = FindSection(text, kDataSectionUtf8);
    }
    if (data) {
        DataSectionText = text.substr(*data);
        RunSection(path, text, *data);
    }
    return true;
}

std::vector<Element> ProjectElementsOf(const std::string& text) {
    std::vector<Element> records;
    if (std::optional<std::size_t> files = FindSection(text, "fichiers", "files")) {
        ScriptFile file(std::string(), text, *files);
        ReadFilesSection(file, [&records](const Element& record) { records.push_back(record); });
    }
    return records;
}
