// New files that are whole but not yet in place. While a HeldFiles::Holding scope is open on a
// thread, what the safe writes and write groups of that thread would put in place is held
// instead: each file stays a complete temporary file beside its target (synced with the others
// by Sync), and no set or journal is opened, so the work needs no lock on the project's folder. The
// owner puts the files in place later (under the lock, as one step of a set: WriteGroup::Adopt) or
// lets them go; files still held when the HeldFiles ends are removed.
//
// While files are held, a termination signal waits (interrupts.h): the work stops at its next
// step and the temporary files go before the program ends. A program killed outright leaves
// them, but each target a temporary file is made for is first noted in a file of the holding's
// own in the folder's ".tessellatrix-held" folder, locked while the holding lives: the next run
// that settles the folder (RemoveAbandonedHeldFiles) removes what a holding no one locks left.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/interrupts.h"
#include "base/write_set.h"

class HeldFiles {
  public:
    HeldFiles();
    ~HeldFiles();
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;

    // Holds the writes of this thread while it lives.
    class Holding {
      public:
        explicit Holding(HeldFiles& files);
        ~Holding();
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

      private:
        HeldFiles* outer_;
    };

    size_t size() const { return files_.size(); }
    const std::vector<PendingFile>& files() const { return files_; }
    // Takes files [from, to) out of the holding (the caller owns them now).
    std::vector<PendingFile> Take(size_t from, size_t to);
    // Takes every file still held.
    std::vector<PendingFile> TakeAll() { return Take(0, files_.size()); }
    // Removes the announcements once the files are in a set's journal (or gone), so that they
    // take no room beside it.
    void ReleaseAnnouncements();
    // Removes every file still held, and the announcements.
    void Clear();
    // Syncs the held files not synced yet, all at once (pending_syncs.h); false with the errno
    // when one could not be.
    bool Sync(int& error);

    // For the writers: the thread's holding, if one is open.
    static HeldFiles* Current();
    // Notes that a temporary file will be made for target (in the current folder's
    // ".tessellatrix-held"); false with the errno when that could not be written.
    bool Announce(const std::string& target, int& error);
    // Holds the files (all or, when memory runs out, none).
    void Hold(const std::vector<PendingFile>& files);

  private:
    bool OpenAnnouncements(int& error);

    std::vector<PendingFile> files_;  // a taken file leaves an empty temporary name
    std::optional<InterruptDeferral> deferral_;
    int announcements_ = -1;  // the file of announced targets, locked
    std::string announcementsPath_;
    std::string announcementsFolder_;
};

inline constexpr char kHeldFilesFolder[] = ".tessellatrix-held";

// Removes the temporary files that holdings of stopped runs announced in folder (absolute), and
// their announcements; holdings that are alive keep theirs.
void RemoveAbandonedHeldFiles(const std::string& folder);

// Whether each file is still the whole temporary file that was written (another run's tidying
// removes temporary files of the targets it writes).
bool PendingFilesWhole(const std::vector<PendingFile>& files);
// Whether each file may still replace its target (the person's rights on it, the desktop's
// check of files another run changed).
bool PendingFilesReplaceable(const std::vector<PendingFile>& files);
