/*
 * Finds the memory ceiling as the minimum of physical memory and the cgroup limits. UINT64_MAX
 * stands for "no limit known", so a source that cannot be read drops out of the minimum.
 */
#include "base/machine_memory.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {
// A cgroup limit file holds a byte count or "max".
uint64_t ReadLimitFile(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    if (!file || !(file >> text) || text == "max") {
        return UINT64_MAX;
    }
    // stoull throws on text that is no number or does not fit; both count as no limit.
    try {
        return std::stoull(text);
    } catch (...) {
        return UINT64_MAX;
    }
}

// The memory limit of this process's cgroup (v2 memory.max, else v1 memory.limit_in_bytes).
uint64_t CgroupLimit() {
    uint64_t limit = UINT64_MAX;
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        // A v2 line "0::/app" leads to /sys/fs/cgroup/app/memory.max.
        if (line.rfind("0::", 0) == 0) {
            std::string path = line.substr(3);
            limit = std::min(limit, ReadLimitFile("/sys/fs/cgroup" + path + "/memory.max"));
        } else {
            size_t colon = line.find(':');
            // A v1 line has three fields: "9:memory:/jobs" has the controller "memory" between the
            // colons and the path "/jobs" after them.
            size_t second = colon == std::string::npos ? colon : line.find(':', colon + 1);
            if (second != std::string::npos &&
                line.compare(colon + 1, second - colon - 1, "memory") == 0) {
                std::string path = line.substr(second + 1);
                limit = std::min(limit, ReadLimitFile("/sys/fs/cgroup/memory" + path +
                                                      "/memory.limit_in_bytes"));
            }
        }
    }
    // In a container the process's own cgroup may be mounted at this root, where the path from the
    // line above need not exist.
    limit = std::min(limit, ReadLimitFile("/sys/fs/cgroup/memory.max"));
    return limit;
}

uint64_t PhysicalMemory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot tell.
    if (pages <= 0 || pageSize <= 0) {
        return UINT64_MAX;
    }
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}
}  // namespace

uint64_t MachineMemoryBytes() {
    static const uint64_t bytes = std::min(PhysicalMemory(), CgroupLimit());
    return bytes;
}
