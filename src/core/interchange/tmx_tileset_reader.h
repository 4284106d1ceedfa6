// The <tileset> element of a TSX file or of a map (the embedded form): its sizes, image and
// tiles with their properties.
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>

#include "interchange/tmx_document.h"

// Reads the tileset element's own content (not firstgid nor source). Image paths are resolved
// against `folder`.
std::optional<TmxTileset> ReadTilesetElement(const pugi::xml_node& node, const std::string& folder,
                                             std::string& error);
