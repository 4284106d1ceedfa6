#include "base/file_read_log.h"

namespace {
thread_local FileReadLog* openLog = nullptr;
}  // namespace

FileReadLog::FileReadLog() : outer_(openLog) {
    openLog = this;
}

FileReadLog::~FileReadLog() {
    openLog = outer_;
}

void FileReadLog::Note(const std::string& path, const FileVersion& version) {
    // Every open log hears of it: an inner one (a step) and the whole work around it.
    for (FileReadLog* log = openLog; log != nullptr; log = log->outer_) {
        log->reads_.push_back({path, version});
    }
}

bool ReadsUnchanged(const std::vector<FileRead>& reads) {
    for (const FileRead& read : reads) {
        std::optional<FileVersion> now = VersionOfFile(read.path);
        if (!now || *now != read.version) {
            return false;
        }
    }
    return true;
}
