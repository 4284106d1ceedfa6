#include "convert/set_ownership.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/file_io.h"
#include "formats/element_links.h"
#include "formats/platform.h"
#include "project/elements.h"

namespace fs = std::filesystem;

namespace {
// One spelling of a path for comparisons: "\" or "/", "./" and "..", letter case where only a
// case-insensitive match exists.
std::string ComparablePath(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(ResolvePath(path), error);
    return (error ? fs::path(ResolvePath(path)) : absolute).lexically_normal().string();
}

std::string_view FileNameOf(std::string_view path) {
    size_t start = path.size();
    while (start > 0 && path[start - 1] != '/' && path[start - 1] != '\\') {
        --start;
    }
    return path.substr(start);
}

// Whether the last path components are equal but for the case of ASCII letters, as ResolvePath
// matches them: paths whose names differ otherwise are never the same file, which spares most
// comparisons the file system.
bool SameFileName(std::string_view a, std::string_view b) {
    a = FileNameOf(a);
    b = FileNameOf(b);
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&fold](char x, char y) { return fold(x) == fold(y); });
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    return a == b || (SameFileName(a, b) && ComparablePath(a) == ComparablePath(b));
}

bool IsTarget(ElementType type) {
    return type == TYPE_TILESET || type == TYPE_BITMAP;
}

bool IsMember(ElementType type) {
    return type == TYPE_PALETTE || type == TYPE_MAP;
}

// Whether record `member` (a palette or a map) and record `target` were written together: the
// target's file links the palette, or the map's file (its link read once by the caller) links the
// tileset. A link that cannot be read counts as no.
bool Links(int member, int target, const std::optional<std::string>& memberLink) {
    const Element& record = Project[member];
    if (record.Type() == TYPE_MAP) {
        return memberLink && SameFile(*memberLink, Project[target].file);
    }
    std::optional<std::string> link = ReadLinkOfElementFile(Project[target]);
    return link && SameFile(*link, record.file);
}

// The targets that palette or map record `index` belongs to: those made from the same image (a map
// only to tilesets). When the image gave several, the ones the files link; all of them when the
// links tell nothing.
std::vector<int> UsersOf(int index) {
    const Element& record = Project[index];
    std::vector<int> candidates;
    if (record.base.empty()) {
        return candidates;
    }
    for (int i = 0; i < Project.count(); ++i) {
        const Element& other = Project[i];
        bool canOwn =
            record.Type() == TYPE_MAP ? other.Type() == TYPE_TILESET : IsTarget(other.Type());
        if (i != index && !other.IsFolder() && canOwn && SameFile(other.base, record.base)) {
            candidates.push_back(i);
        }
    }
    if (candidates.size() < 2) {
        return candidates;
    }
    std::optional<std::string> memberLink =
        record.Type() == TYPE_MAP ? ReadLinkOfElementFile(record) : std::nullopt;
    std::vector<int> linked;
    for (int candidate : candidates) {
        if (Links(index, candidate, memberLink)) {
            linked.push_back(candidate);
        }
    }
    return linked.empty() ? candidates : linked;
}

// The palettes and maps that belong to target record `index`.
std::vector<int> MembersOf(int index) {
    std::vector<int> members;
    for (int i = 0; i < Project.count(); ++i) {
        const Element& other = Project[i];
        if (other.IsFolder() || !IsMember(other.Type()) ||
            !SameFile(other.base, Project[index].base)) {
            continue;
        }
        std::vector<int> users = UsersOf(i);
        if (std::find(users.begin(), users.end(), index) != users.end()) {
            members.push_back(i);
        }
    }
    return members;
}

struct Output {
    std::string file;
    ElementType type;
    bool checked;  // false for a file taken from an existing element
    bool namedAfterImage = false;
};

// What the request writes: its target, its palette in modes with one, its map when one is made.
std::vector<Output> OutputsOf(const ConversionRequest& request, const ConversionRecords& records) {
    const Element& target = records.target;
    std::vector<Output> outputs{{target.file, target.Type(), !request.useExistingTileset}};
    if (Paletted(request)) {
        outputs.push_back({records.palette.file, TYPE_PALETTE, !request.useExistingPalette});
    }
    if (WritesMap(request) && !IsImageSet(request)) {
        outputs.push_back({records.map.file, TYPE_MAP, true});
    }
    for (size_t i = 0; WritesMap(request) && i < request.parts.size(); ++i) {
        outputs.push_back({request.parts[i].map.file, TYPE_MAP, true, true});
    }
    return outputs;
}

bool Written(const std::vector<Output>& outputs, const std::string& file) {
    return std::any_of(outputs.begin(), outputs.end(),
                       [&file](const Output& output) { return SameFile(output.file, file); });
}

bool MadeFrom(const Element& record, const std::string& source) {
    return record.base.empty() || SameFile(record.base, source);
}

// The element whose set record `index` belongs to when the job writing `output` is another set's
// conversion; nothing when the record is the job's own.
std::optional<int> OtherSetUser(int index, const Output& output, const Element& target,
                                const std::vector<Output>& outputs) {
    const Element& record = Project[index];
    if (record.Type() != output.type) {
        return index;
    }
    if (IsTarget(record.Type())) {
        // The same target from the same image, or the whole set it heads replaced at once.
        if (MadeFrom(record, target.base)) {
            return std::nullopt;
        }
        for (int member : MembersOf(index)) {
            if (!Written(outputs, Project[member].file)) {
                return member;
            }
        }
        return std::nullopt;
    }
    std::vector<int> users = UsersOf(index);
    if (users.empty()) {
        return MadeFrom(record, target.base) ? std::nullopt : std::optional<int>(index);
    }
    for (int user : users) {
        if (Project[user].Type() == target.Type() && SameFile(Project[user].file, target.file)) {
            return std::nullopt;
        }
    }
    return users.front();
}

std::string Quoted(const std::string& name) {
    return name.find_first_of(" \t") == std::string::npos ? name : "\"" + name + "\"";
}

// "mirror-sheet.pal.c is the palette of the tileset mirror-sheet".
std::string Describe(const ForeignSetFile& foreign) {
    const Element& record = Project[foreign.record];
    std::string text = foreign.file + " is the " + TypeNameEnglish(record.Type());
    if (foreign.user != foreign.record && IsMember(record.Type())) {
        const Element& user = Project[foreign.user];
        return text + " of the " + TypeNameEnglish(user.Type()) + " " + user.name;
    }
    text += " " + record.name;
    if (!record.base.empty() && record.base != record.file) {
        text += " made from " + record.base;
    }
    if (foreign.user != foreign.record) {
        const Element& member = Project[foreign.user];
        text += ", whose " + std::string(TypeNameEnglish(member.Type())) + " " + member.file +
                " would no longer match it";
    }
    return text;
}
}  // namespace

std::vector<ForeignSetFile> FilesOfOtherSets(const ConversionRequest& request) {
    std::vector<ForeignSetFile> foreign;
    const ConversionRecords records = RecordsOf(request);
    std::vector<Output> outputs = OutputsOf(request, records);
    for (const Output& output : outputs) {
        if (!output.checked || output.file.empty()) {
            continue;
        }
        for (int i = 0; i < Project.count(); ++i) {
            if (Project[i].IsFolder() || !SameFile(Project[i].file, output.file)) {
                continue;
            }
            if (std::optional<int> user = OtherSetUser(i, output, records.target, outputs)) {
                foreign.push_back({output.file, output.type, i, *user, output.namedAfterImage});
                break;
            }
        }
    }
    return foreign;
}

std::vector<ForeignSetFile> ElementsOfFile(const std::string& file, ElementType writtenAs) {
    for (int i = 0; i < Project.count(); ++i) {
        if (Project[i].IsFolder() || !SameFile(Project[i].file, file)) {
            continue;
        }
        std::vector<int> users = IsMember(Project[i].Type()) ? UsersOf(i) : std::vector<int>{};
        return {{file, writtenAs, i, users.empty() ? i : users.front()}};
    }
    return {};
}

std::string CommandRefusalText(const ForeignSetFile& foreign) {
    const Element& record = Project[foreign.record];
    std::string wayOut;
    switch (foreign.writtenAs) {
        case TYPE_PALETTE:
            wayOut = record.Type() == TYPE_PALETTE
                         ? "give upal=" + Quoted(record.name) + " to share it, or pal= another name"
                         : "give pal= another name";
            break;
        case TYPE_TILESET:
            wayOut = record.Type() == TYPE_TILESET ? "give util=" + Quoted(record.name) +
                                                         " to reuse its tiles, or dst= another name"
                                                   : "give dst= another name";
            break;
        case TYPE_MAP:
            wayOut = foreign.namedAfterImage
                         ? "each image of src= writes the map named after it: leave that image "
                           "out, or give -gmap"
                         : "give map= another name, or -gmap";
            break;
        default:
            wayOut = "give dst= another name";
            break;
    }
    return Describe(foreign) + "; " + wayOut + ".";
}

std::string FormQuestionText(const std::vector<ForeignSetFile>& foreign) {
    std::string text;
    bool palette = false, tileset = false;
    for (const ForeignSetFile& file : foreign) {
        text += Describe(file) + ".\n";
        const ElementType type = Project[file.record].Type();
        palette = palette || (file.writtenAs == TYPE_PALETTE && type == TYPE_PALETTE);
        tileset = tileset || (file.writtenAs == TYPE_TILESET && type == TYPE_TILESET);
    }
    if (palette) {
        text += "To share the palette, check \"Existing palette\" and choose it.\n";
    }
    if (tileset) {
        text += "To reuse the tiles, check \"Existing tileset\" and choose it.\n";
    }
    bool one = foreign.size() == 1;
    text += one ? "Replacing the file changes that element; another destination leaves it as it "
                  "is.\nReplace it anyway?"
                : "Replacing the files changes those elements; other destinations leave them as "
                  "they are.\nReplace them anyway?";
    return text;
}
