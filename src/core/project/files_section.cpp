// A record starts with an "Element: " line; its key lines follow ("Type: ", "File: ", "Base: ",
// "Folder: ", or their French words) and any other line ends it. Between records only blank
// and comment lines may come; "End" (or "Fin") or the next section line ends the section.
#include "project/files_section.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/text_values.h"
#include "project/elements.h"

namespace {
enum class KeyLine { Taken, NotAKey, UnknownType, UnknownStorage };

std::optional<std::string_view> ValueOfAnyKey(std::string_view line,
                                              std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (std::optional<std::string_view> value = ValueOfKey(line, key)) {
            return value;
        }
    }
    return std::nullopt;
}

// "é" in Windows-1252, and in UTF-8 for files edited on Linux.
std::optional<std::string_view> ElementNameOf(std::string_view line) {
    if (!WithoutLeadingBlanks(line).starts_with("El")) {
        return std::nullopt;
    }
    return ValueOfAnyKey(line, {"Element", "El\xE9ment", "El\xC3\xA9ment"});
}

// The type word of a "Type: " value: its first word, whatever the blanks around it.
KeyLine ReadType(std::string_view value, Element& record) {
    std::string_view words = WithoutLeadingBlanks(value);
    std::string word(words.substr(0, words.find_first_of(" \t")));
    if (word.starts_with("dossier") || word.starts_with("folder")) {
        record.flags |= FLAG_FOLDER;
        return KeyLine::Taken;
    }
    if (std::optional<ElementType> code = TypeFromName(word)) {
        record.flags = (record.flags & ~TYPE_MASK) | *code;
        return KeyLine::Taken;
    }
    return KeyLine::UnknownType;
}

// Applies a key line of a record to it.
KeyLine ReadKeyLine(std::string_view line, Element& record) {
    // The keys by their first letter: a line is tried against those of its own only.
    std::string_view words = WithoutLeadingBlanks(line);
    const char first = words.empty() ? '\0' : words.front();
    if (first == 'T') {
        if (std::optional<std::string_view> type = ValueOfKey(line, "Type")) {
            return ReadType(*type, record);
        }
    } else if (first == 'B') {
        if (std::optional<std::string_view> base = ValueOfKey(line, "Base")) {
            record.base = *base;
            return KeyLine::Taken;
        }
    } else if (first == 'F' || first == 'D') {
        if (std::optional<std::string_view> file = ValueOfAnyKey(line, {"Fichier", "File"})) {
            record.file = *file;
            return KeyLine::Taken;
        }
        if (std::optional<std::string_view> folder = ValueOfAnyKey(line, {"Dossier", "Folder"})) {
            record.folder = *folder;
            record.flags |= FLAG_IN_FOLDER;
            return KeyLine::Taken;
        }
    } else if (first == 'S') {
        // Written only for compressed or binary data (base/element_storage.h).
        if (std::optional<std::string_view> storage = ValueOfKey(line, "Storage")) {
            std::optional<ElementStorage> read = StorageFromLineValue(*storage);
            if (!read) {
                return KeyLine::UnknownStorage;
            }
            record.storage = *read;
            return KeyLine::Taken;
        }
    }
    return KeyLine::NotAKey;
}

bool EndsSection(std::string_view line) {
    std::string_view words = WithoutLeadingBlanks(line);
    return StartsWithFolded(words, "fin") || StartsWithFolded(words, "end");
}
}  // namespace

FilesSectionRead ReadFilesSection(const std::vector<TextLine>& lines, std::size_t first,
                                  const std::function<void(const Element&)>& store) {
    std::optional<Element> record;
    for (std::size_t at = first; at < lines.size(); ++at) {
        std::string_view line = lines[at].text;
        if (record) {
            switch (ReadKeyLine(line, *record)) {
                case KeyLine::Taken:
                    continue;
                case KeyLine::UnknownType:
                    return {at, DamagedLine(lines, at, "names no element type")};
                case KeyLine::UnknownStorage:
                    return {at, DamagedLine(lines, at, "names no storage of element data")};
                case KeyLine::NotAKey:
                    // The line that ends a record is read as any other line: a block written
                    // without a separator line is not lost.
                    store(*record);
                    record.reset();
                    break;
            }
        }
        if (std::optional<std::string_view> name = ElementNameOf(line)) {
            record = Element{};
            record->name = *name;
        } else if (SectionNameOf(line)) {
            return {at, std::nullopt};
        } else if (EndsSection(line)) {
            return {at + 1, std::nullopt};
        } else if (!IsBlankOrComment(line)) {
            Element scratch;
            bool key = ReadKeyLine(line, scratch) != KeyLine::NotAKey;
            return {at, DamagedLine(lines, at,
                                    key ? "belongs to no element (an Element line must come first)"
                                        : "is not understood in the files section")};
        }
    }
    if (record) {
        store(*record);
    }
    return {lines.size(), CutShort(lines, "files")};
}
