// The element files' loaders ask how a file is stored (base/element_storage.h): the project's
// table answers with the record of that file and type.
#include "base/element_storage.h"
#include "base/file_io.h"
#include "project/elements.h"

namespace {
std::optional<ElementStorage> StorageInProject(const std::string& file, int32_t type) {
    for (const Element& record : Project.records) {
        if (!record.IsFolder() && record.Type() == type && record.file == file) {
            return record.storage;
        }
    }
    // A link written by hand or from another folder names the same file another way.
    const std::string resolved = ResolvePath(file);
    for (const Element& record : Project.records) {
        if (!record.IsFolder() && record.Type() == type && !record.file.empty() &&
            ResolvePath(record.file) == resolved) {
            return record.storage;
        }
    }
    return std::nullopt;
}

const bool kFinderInstalled = (SetElementStorageFinder(StorageInProject), true);
}  // namespace
