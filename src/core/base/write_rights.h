// Whether the person running the program may replace an existing file. The safe writer renames
// a new file over the old one, which the folder's rights allow even for a file the person may
// not write (mode 444, another user's file); such a file is refused as cp refuses it.
#pragma once

#include <string>

// 0 when the file at path may be replaced, or does not exist; otherwise the errno that says why
// not (EACCES for a file the real user may not write, EROFS on a read-only file system). The
// path is the file really written: symbolic links already followed.
int RefusalToReplace(const std::string& path);
