/*
 * Finds what must change when a data file is renamed. Text files are read, their link is located
 * and a rewritten copy is handed back in memory; nothing is written to disk here. Records of
 * binary files carry the link themselves, so for them only the indexes are returned.
 */
#include "project/link_following.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/file_io.h"
#include "formats/element_links.h"
#include "project/elements.h"

namespace fs = std::filesystem;

namespace {
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the files on disk, not the spelling, so a file that does not exist matches nothing.
    // This is why callers must ask before the old file moves.
    return fs::equivalent(ResolvePath(a), ResolvePath(b), ec) && !ec;
}

bool Listed(const std::vector<LinkRewrite>& rewrites, const std::string& file) {
    for (const LinkRewrite& rewrite : rewrites) {
        if (SameFile(rewrite.file, file)) {
            return true;
        }
    }
    return false;
}
}  // namespace

std::vector<LinkRewrite> LinksToFollow(int index, const std::string& oldFile,
                                       const std::string& newLink) {
    std::vector<LinkRewrite> rewrites;
    for (int other = 0; other < Project.count(); ++other) {
        const Element& record = Project[other];
        // The moving file itself is left out, as is a file already rewritten through another
        // record.
        if (other == index || record.IsFolder() || record.file.empty() ||
            SameFile(record.file, oldFile) || Listed(rewrites, record.file)) {
            continue;
        }
        std::optional<std::string> bytes = ReadWholeFile(record.file);
        // A file that cannot be read is passed over without stopping the search.
        if (!bytes) {
            continue;
        }
        std::optional<ElementLink> link =
            ReadElementLink(record.Type(), record.file, *bytes, record.storage);
        if (!link || !SameFile(link->text, oldFile)) {
            continue;
        }
        // Only the link's own bytes are exchanged, so the rest of the file stays as it was even
        // when the new link has another length.
        bytes->replace(link->offset, link->length, newLink);
        rewrites.push_back(LinkRewrite{record.file, std::move(*bytes)});
    }
    return rewrites;
}

std::vector<int> BinaryRecordsLinkingTo(int index, const std::string& oldFile) {
    std::vector<int> records;
    for (int other = 0; other < Project.count(); ++other) {
        const Element& record = Project[other];
        if (other != index && !record.IsFolder() && record.storage.binary &&
            !record.storage.link.empty() && SameFile(record.storage.link, oldFile)) {
            records.push_back(other);
        }
    }
    return records;
}
