// The journal of a set of files being replaced together: a small append-only file in the
// project's folder that holds records only while the set is in the middle of being replaced. It
// says which temporary files may exist, which new file replaces which target, where each old
// file is kept meanwhile, and whether every new file is complete (the commit record). A run that
// finds records in it can therefore put the whole set forward or back (write_recovery.h).
//
// Between sets the file stays, cut back to its header line: the next set's first record then
// needs only the file synced, not the folder (its entry reached the disk when it was made, before
// its header was written, so a whole header tells that it is there).
//
// Each record is one line that ends with a checksum of its own text, so a record cut short by a
// crash is recognised; reading stops at the first record that is not whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kWriteJournalName[] = ".tessellatrix-journal";

// One new file put in place of its target.
struct JournalReplacement {
    int group = 0;          // the files renamed together in one step
    std::string temporary;  // the new file, until it is renamed over the target
    std::string target;
    std::string backup;  // the old file's second name meanwhile; empty: there was no file
    uint64_t size = 0;   // the new file's length and content hash
    uint64_t hash = 0;
};

struct JournalContents {
    // Targets that a temporary file of the safe writer's naming may have been made for.
    std::vector<std::string> announced;
    std::vector<JournalReplacement> replacements;
    std::vector<int> undoneGroups;  // groups already put back by the run itself
    bool committed = false;         // every new file is whole and synced: put the set forward
    bool torn = false;              // a record was cut short (or the file is not a journal)
};

// FNV-1a over the bytes: tells a whole new file from a cut or changed one. A file written in
// pieces hashes them one after the other with ContentHashMore, from kContentHashStart.
inline constexpr uint64_t kContentHashStart = 14695981039346656037ull;
uint64_t ContentHashMore(uint64_t hash, std::string_view bytes);
uint64_t ContentHash(std::string_view bytes);

// The lines of the records; paths inside `folder` are written relative to it.
std::string AnnouncedRecord(const std::string& target, const std::string& folder);
std::string ReplacementRecord(const JournalReplacement& replacement, const std::string& folder);
std::string UndoneRecord(int group);
std::string CommitRecord();

// Reads a journal's text; relative paths are taken from `folder`.
JournalContents ParseJournal(std::string_view text, const std::string& folder);

// The journal file of one set, kept open for appending.
class WriteJournal {
  public:
    WriteJournal() = default;
    ~WriteJournal();
    WriteJournal(const WriteJournal&) = delete;
    WriteJournal& operator=(const WriteJournal&) = delete;

    // Opens the journal of folder (absolute) for a new set, making it when there is none; false
    // with errno when it cannot be had, or EEXIST when it holds a set already (one that a
    // stopped run left, to be settled first).
    bool Open(const std::string& folder, int& error);
    bool IsOpen() const { return descriptor_ >= 0; }
    const std::string& folder() const { return folder_; }
    const std::string& path() const { return path_; }

    // Appends records, synced to the disk (with the folder's entry of the journal the first
    // time) when `sync`. On failure the journal is cut back to its earlier records, so that no
    // part of these stays, and false is returned with errno.
    bool Append(const std::string& records, bool sync, int& error);
    // Ends the set: cuts the journal back to its header and closes it (without asking for
    // memory). When the cut fails the records stay, and the next run settles the set again the
    // same way. A set put back (setKept false) whose Open made the journal removes it instead:
    // the folder is left as the set found it.
    void End(bool setKept = true);

  private:
    int descriptor_ = -1;
    std::string path_;
    std::string folder_;
    uint64_t length_ = 0;
    bool folderSynced_ = false;
    bool made_ = false;    // Open made the file
    bool broken_ = false;  // a failed record could not be cut off again
};

// The journal file's path in a folder.
std::string WriteJournalPath(const std::string& folder);
// Whether the folder's journal holds records after its header: a set being replaced, or one
// that a stopped run left.
bool JournalHoldsSet(const std::string& folder);
