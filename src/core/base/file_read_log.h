// The files a piece of work read, so that a later step can tell whether they are still as they
// were: while a log is open on a thread, every file that ReadWholeFile reads whole on that
// thread is noted with its version as it was when it was opened.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/file_version.h"

struct FileRead {
    std::string path;  // as opened (after ResolvePath)
    FileVersion version;
};

class FileReadLog {
  public:
    FileReadLog();
    ~FileReadLog();
    FileReadLog(const FileReadLog&) = delete;
    FileReadLog& operator=(const FileReadLog&) = delete;

    const std::vector<FileRead>& reads() const { return reads_; }

    // For ReadWholeFile: notes a read in the thread's open log, if any.
    static void Note(const std::string& path, const FileVersion& version);

  private:
    FileReadLog* outer_;
    std::vector<FileRead> reads_;
};

// Whether every file read is the version it was then (none missing).
bool ReadsUnchanged(const std::vector<FileRead>& reads);
