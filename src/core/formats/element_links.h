// The links between element files: a map's or a list's file names the file of its tileset, a
// tileset's or a bitmap's file the file of its palette. The link is the %link% of the file's
// declaration, which the writers fill with the linked element's `file` text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/element.h"

struct ElementLink {
    std::string text;   // as the file holds it
    size_t offset = 0;  // where it lies in the file's bytes
    size_t length = 0;
};

// The link that `bytes`, the C file of an element of that type named `file`, holds. Nothing when
// the type has no templates, the bytes do not match its declaration or they hold no link. The
// format is the one the loaders would choose for the file; the current format, the placeholder
// table, the user texts and the tile size settings are left as they were, and no box is shown.
// A compressed file (its record's storage) is read with the compressed declaration; a binary
// file holds no link (its record does).
std::optional<ElementLink> ReadElementLink(ElementType type, const std::string& file,
                                           std::string_view bytes,
                                           const ElementStorage& storage = {});

// The link text of record's file, read whole from disk: nothing as above, and nothing when the
// record is a folder or its file cannot be read. A binary file's link is its record's storage's;
// a compressed file's is read with the compressed declaration.
std::optional<std::string> ReadLinkOfElementFile(const Element& record);
