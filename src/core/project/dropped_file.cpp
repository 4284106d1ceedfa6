// A file dropped on the main window becomes an element of the type whose template extension,
// in the first output format that has one, matches the file's own extension.
#include "formats/output_format.h"
#include "project/elements.h"

namespace {
struct KindType {
    int kind;
    ElementType type;
};

// The order in which the kinds of each format are compared.
constexpr KindType kDropOrder[] = {
    {KIND_BITMAP, TYPE_BITMAP}, {KIND_PALETTE, TYPE_PALETTE}, {KIND_TILESET, TYPE_TILESET},
    {KIND_MAP, TYPE_MAP},       {KIND_LIST, TYPE_LIST},
};

std::optional<ElementType> TypeForExtension(const std::string& extension) {
    for (const OutputFormat& format : Formats.formats) {
        for (const KindType& entry : kDropOrder) {
            const std::string& ext = format.sets[static_cast<std::size_t>(entry.kind)].ext;
            // Template extensions are written with their leading ".".
            if (!ext.empty() && ext.substr(1) == extension) {
                return entry.type;
            }
        }
    }
    return std::nullopt;
}
}  // namespace

bool AddDroppedFile(const std::string& path) {
    std::string extension = FileExtension(path);
    if (extension.empty()) {
        return false;
    }
    std::optional<ElementType> type = TypeForExtension(extension);
    if (!type) {
        return false;
    }
    Element record;
    record.file = MakeRelativePath(path);
    record.name = ElementNameFromPath(path);
    record.flags = *type;
    AddElement(std::move(record));
    return true;
}
