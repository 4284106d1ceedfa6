// The link a data file declares: a tileset or bitmap names the palette it was written with, a map
// names its tileset (%link% in the templates of the current output format).
#pragma once

#include <optional>
#include <string>

struct Element;

// The link that record's file declares, read from the file's declaration with the current
// format's templates. Nothing when the record is no tileset, bitmap or map, or its file cannot be
// read or does not start as the template does. Shows no box and leaves the settings and the
// template engine's state as they were. A binary file's link is its record's; a compressed
// file's is read with the compressed declaration.
std::optional<std::string> ReadElementLink(const Element& record);
