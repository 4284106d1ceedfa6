/*
 * Mounts a size-limited tmpfs for the object's lifetime and fills it on request, measuring free
 * space through statvfs. The destructor unmounts only what the constructor managed to mount.
 */
#include "support/small_disk.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <fstream>
#include <string>

SmallDisk::SmallDisk(const std::filesystem::path& folder, int64_t bytes) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    mounted_ = ::mount("tessellatrix-test", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

int64_t SmallDisk::FreeBytes() const {
    struct statvfs info {};
    if (::statvfs(folder_.c_str(), &info) != 0) {
        // Zero also ends the loop in LeaveFree for non-negative targets.
        return 0;
    }
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

void SmallDisk::LeaveFree(int64_t bytes) const {
    std::ofstream filler(folder_ / "filler", std::ios::binary | std::ios::app);
    const std::string page(4096, 'x');
    while (FreeBytes() > bytes && filler.write(page.data(), page.size())) {
        // Unflushed bytes would not show in FreeBytes. With 4096-byte blocks, 12288 free and a
        // target of 5000, two writes leave 4096.
        filler.flush();
    }
}
