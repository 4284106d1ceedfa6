/*
 * Walks the lines of a project text once, from section to section, and collects positions and
 * element records in one layout. Each section reader gets the line after its section line and
 * returns where the walk goes on, or the damage that ends it. On damage the partly filled layout
 * is dropped, so a caller gets either the whole or the reason.
 */
#include "project/project_layout.h"

#include <cstdint>

#include "project/files_section.h"
#include "script/script_reader.h"

namespace {
// The first three values index the seen array in ReadProjectLayout, so Unknown has to stay behind
// them.
enum class Section { Infos, Files, Data, Unknown };

// "données" in Windows-1252 and in UTF-8.
Section SectionOf(const std::string& name) {
    // SectionNameOf has already lower-cased the name, so exact comparisons are enough.
    if (name == "infos") {
        return Section::Infos;
    }
    if (name == "fichiers" || name == "files") {
        return Section::Files;
    }
    if (name ==
            "donn\xE9"
            "es" ||
        name ==
            "donn\xC3\xA9"
            "es" ||
        name == "data") {
        return Section::Data;
    }
    return Section::Unknown;
}

// Gives the English word for messages, even when the file used the French one. Unknown is refused
// before this is called, so the default stands for the data section.
const char* SectionWord(Section section) {
    switch (section) {
        case Section::Infos:
            return "infos";
        case Section::Files:
            return "files";
        default:
            return "data";
    }
}

// The statement that ends a script ("End", "Fin"), read as the script runner reads it.
bool IsEndStatement(std::string_view line) {
    std::string statement(line);
    // Goes through the interpreter's own helpers so that this reader and the script runner agree
    // on where the section ends.
    PrepareStatement(statement);
    std::string identifier;
    int32_t index = 0;
    SplitIdentifier(statement.c_str(), identifier, index);
    return identifier == "end" || identifier == "fin";
}

struct SectionRead {
    std::size_t end = 0;  // the first line after the section
    std::optional<ProjectDamage> damage;
};

// The infos section is run as a script up to its End statement; a section line before it would
// be run as statements too.
SectionRead ReadInfosSection(const std::vector<TextLine>& lines, std::size_t first) {
    for (std::size_t at = first; at < lines.size(); ++at) {
        if (SectionNameOf(lines[at].text)) {
            return {at, DamagedLine(lines, at,
                                    "starts a section before the End line of the infos section")};
        }
        if (IsEndStatement(lines[at].text)) {
            // The End line belongs to the section: with End at index 5, the walk goes on at index
            // 6.
            return {at + 1, std::nullopt};
        }
    }
    return {lines.size(), CutShort(lines, "infos")};
}

// Reads the section whose line is lines[at] into layout.
SectionRead ReadSection(const std::vector<TextLine>& lines, std::size_t at, Section section,
                        ProjectLayout& layout) {
    switch (section) {
        case Section::Infos:
            // Only the position is kept; the statements are not run here, just searched for their
            // end.
            layout.infos = lines[at].next;
            return ReadInfosSection(lines, at + 1);
        case Section::Files: {
            FilesSectionRead files = ReadFilesSection(
                lines, at + 1,
                [&layout](const Element& record) { layout.records.push_back(record); });
            return {files.end, files.damage};
        }
        default:
            // The rest is not examined, so a line such as ".section files" in it is plain data and
            // opens no section.
            layout.data = lines[at].next;
            return {lines.size(), std::nullopt};  // free text to the end of the file
    }
}
}  // namespace

std::variant<ProjectLayout, ProjectDamage> ReadProjectLayout(const std::string& text) {
    const std::vector<TextLine> lines = SplitLines(text);
    ProjectLayout layout;
    bool seen[3] = {false, false, false};
    // The header line is skipped without being checked. An empty text has no lines, so the loop
    // does not run and the missing files section is reported.
    std::size_t at = 1;  // after the header
    while (at < lines.size()) {
        std::optional<std::string> name = SectionNameOf(lines[at].text);
        if (!name) {
            if (!IsBlankOrComment(lines[at].text)) {
                return DamagedLine(lines, at, "is outside every section");
            }
            ++at;
            continue;
        }
        Section section = SectionOf(*name);
        // Must come before seen is indexed: Unknown is 3, past the end of the array.
        if (section == Section::Unknown) {
            return DamagedLine(lines, at, "names no section of a project file");
        }
        // A reference, so that setting it below marks the section as seen.
        bool& again = seen[static_cast<int>(section)];
        if (again) {
            return DamagedLine(
                lines, at,
                std::string("starts the ") + SectionWord(section) + " section a second time");
        }
        again = true;
        SectionRead read = ReadSection(lines, at, section, layout);
        if (read.damage) {
            return *read.damage;
        }
        at = read.end;
    }
    if (!seen[static_cast<int>(Section::Files)]) {
        int last = static_cast<int>(lines.size());
        return ProjectDamage{last, "it ends at line " + std::to_string(last) +
                                       " without a files section (the file looks cut short)"};
    }
    return layout;
}
