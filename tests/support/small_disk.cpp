/*
 * Mounts a tmpfs of a chosen size and brings it into the two fault states. Cause either fills it
 * through LeaveFree or remounts it through SetReadOnly, and Clear undoes both, so one disk can
 * serve several faults in turn. The mount lasts as long as the object. The two free functions give
 * the expected error text and count leftover files.
 */
#include "support/small_disk.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "base/write_journal.h"

namespace {
// A tmpfs has no device behind it, so this is only a label in the mount table.
const char* const kSource = "tessellatrix-test";
}

SmallDisk::SmallDisk(const std::filesystem::path& folder, int64_t bytes)
    : folder_(folder), options_("size=" + std::to_string(bytes) + ",mode=0777") {
    // The mount point has to exist before the mount.
    std::filesystem::create_directories(folder_);
    mounted_ = ::mount(kSource, folder_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

int64_t SmallDisk::FreeBytes() const {
    struct statvfs info {};
    if (::statvfs(folder_.c_str(), &info) != 0) {
        // Zero on failure also ends the loop in LeaveFree.
        return 0;
    }
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

bool SmallDisk::SetReadOnly(bool readOnly) const {
    if (!mounted_) {
        return false;
    }
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    // A remount to read-only is refused (EBUSY) while a file of the mount is still open for
    // writing; a file just closed by another thread of the test can take a moment.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Passes the same options as the first mount, so the size limit stays. With 100 attempts
        // 10 ms apart, it gives up after about a second.
        if (::mount(kSource, folder_.c_str(), "tmpfs", flags, options_.c_str()) == 0) {
            return true;
        }
        if (errno != EBUSY) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void SmallDisk::LeaveFree(int64_t bytes) const {
    std::ofstream filler(folder_ / "filler", std::ios::binary | std::ios::app);
    const std::string page(4096, 'x');
    // With 16384 bytes free and 8192 asked for, two pages are written. The flush makes each page
    // count before the next look at the free space, and a failed write ends the loop.
    while (FreeBytes() > bytes && filler.write(page.data(), page.size())) {
        filler.flush();
    }
}

bool SmallDisk::Cause(DiskFault fault) const {
    if (fault == DiskFault::ReadOnly) {
        return SetReadOnly(true);
    }
    LeaveFree(0);
    return FreeBytes() == 0;
}

void SmallDisk::Clear() const {
    // Must come before the removal, which a read-only mount would refuse.
    SetReadOnly(false);
    std::error_code ignored;
    std::filesystem::remove(folder_ / "filler", ignored);
}

std::string UnableToSaveLine(const std::string& file, DiskFault fault) {
    return "Error: Unable to save the file " + file + ".\n" +
           (fault == DiskFault::Full ? "No space left on device." : "Read-only file system.");
}

int TemporaryFilesIn(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The journal stays between sets, cut back to its header.
        const bool idleJournal = name == kWriteJournalName && !JournalHoldsSet(folder.string());
        // A journal that still holds a set is counted like other hidden files, as it means a save
        // was left unfinished.
        count += name.starts_with(".") && !idleJournal ? 1 : 0;
    }
    return count;
}
