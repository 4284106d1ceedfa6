/*
 * Remembers a single file read, the latest, and gives its bytes back only while path and version
 * both still match.
 */
#include "project/project_file_as_read.h"

#include <optional>

namespace {
struct ProjectFileRead {
    std::string path;
    FileVersion version;
    std::string bytes;
};

std::optional<ProjectFileRead> lastRead;
}  // namespace

void NoteProjectFileRead(const std::string& resolvedPath, const FileVersion& version,
                         const std::string& bytes) {
    lastRead = ProjectFileRead{resolvedPath, version, bytes};
}

// The pointer leads into lastRead, so it is valid only until the next note or forget.
const std::string* ProjectFileBytesIfUnchanged(const std::string& resolvedPath) {
    if (!lastRead || lastRead->path != resolvedPath) {
        return nullptr;
    }
    std::optional<FileVersion> now = VersionOfFile(resolvedPath);
    // A file whose version cannot be obtained counts as changed.
    return now && *now == lastRead->version ? &lastRead->bytes : nullptr;
}

void ForgetProjectFileRead() {
    lastRead.reset();
}
