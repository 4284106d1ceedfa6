// The files a piece of work read, so that a later step can tell whether they are still as they
// were: while a log is open on a thread, every file that ReadWholeFile reads whole on that
// thread is noted with its stamp as it was when it was opened.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/file_stamp.h"

struct FileRead {
    std::string path;  // as opened (after ResolvePath)
    FileStamp stamp;
};

class FileReadLog {
  public:
    FileReadLog();
    ~FileReadLog();
    FileReadLog(const FileReadLog&) = delete;
    FileReadLog& operator=(const FileReadLog&) = delete;

    const std::vector<FileRead>& reads() const { return reads_; }

    // For ReadWholeFile: notes a read in the thread's open log, if any.
    static void Note(const std::string& path, const FileStamp& stamp);

  private:
    FileReadLog* outer_;
    std::vector<FileRead> reads_;
};

// Whether every file read has the stamp it had then (none missing).
bool ReadsUnchanged(const std::vector<FileRead>& reads);
