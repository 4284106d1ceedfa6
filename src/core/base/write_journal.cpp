/*
 * Turns the steps of a file replacement into lines of text, keeps them in a file on disk, and
 * reads them back. The record builders all go through Record, which adds the checksum that
 * WholeRecord tests when ParseJournal walks the text; both sides must agree on field order and
 * escaping. WriteJournal owns the descriptor: Open must succeed before Append, and End cuts the
 * file back or removes it. The member length_ ties them together, being the end of the records
 * known to be whole and the offset of the next write.
 */
#include "base/write_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// These 22 characters make a header record of 22 + 1 + 16 + 1 = 40 bytes. Open, End and
// JournalHoldsSet compare file sizes with that length, so a changed text also changes which
// existing files count as holding records.
constexpr char kHeader[] = "tessellatrix-journal 1";
// The header's record: the name, a tab, the checksum's 16 digits, the line end.
constexpr uint64_t kHeaderRecordSize = sizeof kHeader - 1 + 1 + 16 + 1;
// Group numbers above this (1073741824) are refused on reading, so the casts from uint64_t to int
// below cannot overflow.
constexpr uint64_t kMaxGroup = 1u << 30;

// Paths may hold any byte but NUL: tabs, line ends and the escape itself are escaped.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Undoes Escaped. On false, out holds whatever was decoded before the bad escape and must not be
// used.
bool Unescaped(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a text that ends in a lone backslash is
        // not something Escaped writes.
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Pads to 16 digits, so 255 becomes 00000000000000ff. kHeaderRecordSize counts on this fixed
// width.
std::string Hex(uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

// The whole field must be digits: from_chars stops at the first other character, which the
// comparison with the end catches, and reports a value beyond 64 bits as an error.
bool ParseHex(std::string_view text, uint64_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseNumber(std::string_view text, uint64_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A path as the journal holds it: relative to its folder when inside it.
std::string StoredPath(const std::string& path, const std::string& folder) {
    // Works on the text of the paths without touching the disk. With folder /p, /p/maps/a is
    // stored as maps/a, while /q/a would become ../q/a and is stored whole instead.
    fs::path relative = fs::path(path).lexically_relative(folder);
    std::string text = relative.string();
    if (relative.empty() || text == "." || text.starts_with("..")) {
        return Escaped(path);
    }
    return Escaped(text);
}

bool ReadPath(std::string_view field, const std::string& folder, std::string& path) {
    if (!Unescaped(field, path)) {
        return false;
    }
    // An empty field stays empty, since that is how a replacement without a backup is written;
    // joined to the folder it would name the folder itself.
    if (!path.empty() && path[0] != '/') {
        path = (fs::path(folder) / path).string();
    }
    return true;
}

// A record: its fields joined by tabs, then the checksum of that text.
std::string Record(const std::vector<std::string>& fields) {
    // The checksum covers the text up to, but not including, the last tab. UndoneRecord(3), for
    // example, gives undone, tab, 3, tab, 16 digits and a line end.
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) {
        text += i == 0 ? "" : "\t";
        text += fields[i];
    }
    return text + "\t" + Hex(ContentHash(text)) + "\n";
}

// Keeps empty fields, so a replace record without a backup still has seven. The result has at
// least one field, which lets ParseLine read the first unasked. The views point into text and last
// no longer than it does.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t tab = text.find('\t', start);
        fields.push_back(text.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// The fields of a whole record, without its checksum; none for a cut or damaged one.
bool WholeRecord(std::string_view line, std::vector<std::string_view>& fields) {
    // The checksum follows the last tab; earlier tabs separate fields, because tabs inside paths
    // were escaped.
    size_t tab = line.rfind('\t');
    uint64_t sum = 0;
    if (tab == std::string_view::npos || !ParseHex(line.substr(tab + 1), sum) ||
        sum != ContentHash(line.substr(0, tab))) {
        return false;
    }
    fields = Fields(line.substr(0, tab));
    return true;
}

// Field order as ReplacementRecord writes it: kind, group, temporary, target, backup, size in
// decimal, hash in hex. On false the replacement may be partly filled, so the caller drops it.
bool ParseReplacement(const std::vector<std::string_view>& fields, const std::string& folder,
                      JournalReplacement& replacement) {
    uint64_t group = 0;
    if (fields.size() != 7 || !ParseNumber(fields[1], group) || group > kMaxGroup ||
        !ReadPath(fields[2], folder, replacement.temporary) ||
        !ReadPath(fields[3], folder, replacement.target) ||
        !ReadPath(fields[4], folder, replacement.backup) ||
        !ParseNumber(fields[5], replacement.size) || !ParseHex(fields[6], replacement.hash)) {
        return false;
    }
    replacement.group = static_cast<int>(group);
    return true;
}

// Adds one record to contents. An unknown kind or a wrong number of fields gives false, which
// ParseJournal treats like a damaged record.
bool ParseLine(const std::vector<std::string_view>& fields, const std::string& folder,
               JournalContents& contents) {
    std::string_view kind = fields[0];
    if (kind == "announce" && fields.size() == 2) {
        std::string target;
        if (!ReadPath(fields[1], folder, target)) {
            return false;
        }
        contents.announced.push_back(target);
        return true;
    }
    if (kind == "replace") {
        JournalReplacement replacement;
        if (!ParseReplacement(fields, folder, replacement)) {
            return false;
        }
        contents.replacements.push_back(replacement);
        return true;
    }
    uint64_t group = 0;
    if (kind == "undone" && fields.size() == 2 && ParseNumber(fields[1], group) &&
        group <= kMaxGroup) {
        contents.undoneGroups.push_back(static_cast<int>(group));
        return true;
    }
    if (kind == "commit" && fields.size() == 1) {
        contents.committed = true;
        return true;
    }
    return false;
}

// Syncing the folder itself is what makes a new or removed name in it last through a crash;
// syncing a file does not promise that for its name.
bool SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
}  // namespace

// The product wraps modulo 2^64, as the hash intends. Bytes are taken as unsigned char so that
// values from 128 up are not sign-extended before the exclusive or.
uint64_t ContentHashMore(uint64_t hash, std::string_view bytes) {
    for (unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

uint64_t ContentHash(std::string_view bytes) {
    return ContentHashMore(kContentHashStart, bytes);
}

std::string AnnouncedRecord(const std::string& target, const std::string& folder) {
    return Record({"announce", StoredPath(target, folder)});
}

std::string ReplacementRecord(const JournalReplacement& replacement, const std::string& folder) {
    return Record(
        {"replace", std::to_string(replacement.group), StoredPath(replacement.temporary, folder),
         StoredPath(replacement.target, folder),
         replacement.backup.empty() ? std::string() : StoredPath(replacement.backup, folder),
         std::to_string(replacement.size), Hex(replacement.hash)});
}

std::string UndoneRecord(int group) {
    return Record({"undone", std::to_string(group)});
}

std::string CommitRecord() {
    return Record({"commit"});
}

// Records read before a damaged one stay in contents, so a torn journal still tells what can be
// put back. An empty text ends with torn set, because no header was seen.
JournalContents ParseJournal(std::string_view text, const std::string& folder) {
    JournalContents contents;
    std::vector<std::string_view> fields;
    bool header = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            contents.torn = true;  // the last record was cut before its end
            break;
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The first line must be the header and is not given to ParseLine; each later line must be
        // a known record.
        if (!WholeRecord(line, fields) || (header ? !(fields.size() == 1 && fields[0] == kHeader)
                                                  : !ParseLine(fields, folder, contents))) {
            contents.torn = true;
            break;
        }
        header = false;
    }
    if (header) {
        contents.torn = true;  // not even the header is whole
    }
    return contents;
}

std::string WriteJournalPath(const std::string& folder) {
    return (fs::path(folder) / kWriteJournalName).string();
}

WriteJournal::~WriteJournal() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

bool WriteJournal::Open(const std::string& folder, int& error) {
    std::string file = WriteJournalPath(folder);
    std::string folderCopy = folder;
    const std::string header = Record({kHeader});
    std::string found(header.size(), '\0');
    // O_EXCL tells a file made here from one found. End needs the difference: it removes the
    // journal of a set put back only if this call made it.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST) {
        fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        // Not a file of ours (a link): settling it as a left journal replaces it.
        error = errno == ELOOP ? EEXIST : errno;
        return false;
    }
    // One set at a time: a second journal of the folder in this process finds it locked.
    struct stat info {};
    // flock belongs to the open file description, so a second open conflicts even within one
    // process. A file longer than the header holds records and is refused; a shorter one, or one
    // of equal length with other text, is emptied and written anew below.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) > header.size()) {
        ::close(fd);
        error = EEXIST;  // a set to settle first
        return false;
    }
    // Nothing below asks for memory, so the journal never outlives a failure here.
    const bool headerWhole =
        static_cast<uint64_t>(info.st_size) == header.size() &&
        ::pread(fd, found.data(), found.size(), 0) == static_cast<ssize_t>(found.size()) &&
        found == header;
    descriptor_ = fd;
    made_ = made;
    path_.swap(file);
    folder_.swap(folderCopy);
    // Appending starts after a whole header, or at 0 when the header has yet to be written.
    length_ = headerWhole ? header.size() : 0;
    folderSynced_ = headerWhole;
    broken_ = false;
    if (headerWhole) {
        return true;
    }
    // Made now, or cut short while it was made: the folder's entry of the file reaches the disk
    // before the header is written.
    if (::ftruncate(fd, 0) != 0 || !SyncFolder(folder_)) {
        error = errno != 0 ? errno : EIO;
        End(false);
        return false;
    }
    // Set before the header is appended, so that later synced appends skip the folder. The header
    // itself is not synced here; it reaches the disk with the first synced record.
    folderSynced_ = true;
    if (!Append(header, false, error)) {
        End(false);
        return false;
    }
    return true;
}

// Writes at length_ and moves length_ on only after everything succeeded. With length_ 40 and 100
// bytes to add, a first write of 60 is followed by one of 40 at offset 100; if that fails, the
// file is cut back to 40.
bool WriteJournal::Append(const std::string& records, bool sync, int& error) {
    if (broken_) {
        error = EIO;
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < records.size()) {
        ssize_t n = ::pwrite(descriptor_, records.data() + done, records.size() - done,
                             static_cast<off_t>(length_ + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes sets no errno and would repeat forever, so it is reported as a full
        // disk.
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok && sync) {
        // A failed sync counts like a failed write: the records are cut off again, although they
        // were written in full.
        ok = ::fdatasync(descriptor_) == 0 && (folderSynced_ || SyncFolder(folder_));
        if (!ok) {
            error = errno != 0 ? errno : EIO;
        }
    }
    if (!ok) {
        // Nothing of these records may stay: a later record after a cut one could not be read.
        // When even that fails, the cut record ends what can be read: nothing more is added.
        broken_ = ::ftruncate(descriptor_, static_cast<off_t>(length_)) != 0;
        return false;
    }
    length_ += records.size();
    folderSynced_ = folderSynced_ || sync;
    return true;
}

// Closes the descriptor on each path and sets it to -1, so a second call does nothing and the
// destructor has nothing left to close.
void WriteJournal::End(bool setKept) {
    if (descriptor_ < 0) {
        return;
    }
    if (!setKept && made_) {
        ::close(descriptor_);
        descriptor_ = -1;
        ::unlink(path_.c_str());
        return;
    }
    // When length_ is below the header's size the file is left alone, because ftruncate would
    // lengthen it with zero bytes.
    if (length_ >= kHeaderRecordSize &&
        ::ftruncate(descriptor_, static_cast<off_t>(kHeaderRecordSize)) != 0) {
        // The records stay: the next run settles the set again, the same way.
    }
    ::close(descriptor_);
    descriptor_ = -1;
}

// Judges by size and file type without reading the content. Anything there that is not a regular
// file, such as a link, counts as a set to settle.
bool JournalHoldsSet(const std::string& folder) {
    struct stat info {};
    return ::lstat(WriteJournalPath(folder).c_str(), &info) == 0 &&
           (!S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) > kHeaderRecordSize);
}
