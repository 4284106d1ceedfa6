// Elements whose files link to a data file that moves follow it: when the element properties
// rename a tileset's file, the maps that name it are rewritten to name the new file, as the
// writers would have written them (the link is the linked element's `file` text).
#pragma once

#include <string>
#include <vector>

struct LinkRewrite {
    std::string file;   // the linking element's file, as its record names it
    std::string bytes;  // its contents with the new link
};

// The files of the records other than `index` whose link names oldFile (the same file on disk,
// however the link spells it), each with its link replaced by newLink. Called while oldFile is
// still in place; a file is listed once however many records name it.
std::vector<LinkRewrite> LinksToFollow(int index, const std::string& oldFile,
                                       const std::string& newLink);

// The records other than `index` of binary files whose record links to oldFile (binary files
// hold no link of their own: the record's `Storage:` line does). Called while oldFile is still
// in place; the caller gives them the new name once the file has moved.
std::vector<int> BinaryRecordsLinkingTo(int index, const std::string& oldFile);
