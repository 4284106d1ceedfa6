// The tile pictures of a TSX tileset image: the image decoded once, each tile cut from it with
// the tileset's margin and spacing, transparency applied as the conversions apply it (alpha
// below 128, the tileset's own transparent colour, the mask colour convert.maskColor).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/image_codecs/image_codecs.h"
#include "interchange/tmx_document.h"

// The tileset's image, or nothing with `error` saying why (no image, unreadable, damaged, too
// large for the machine).
std::optional<DecodedImage> LoadTilesetImage(const TmxTileset& tileset, std::string& error);

// The tiles of the image: columns of whole tiles inside the margin, and their count.
int32_t ImageTileColumns(const TmxTileset& tileset, const DecodedImage& image);
int32_t ImageTileCount(const TmxTileset& tileset, const DecodedImage& image);

// Tile `id` as tileWidth x tileHeight words 0xAARRGGBB, rows top-down, transparent pixels 0,
// mirrored as asked; nothing when the image does not hold it.
std::optional<std::vector<uint32_t>> CutTilesetTile(const TmxTileset& tileset,
                                                    const DecodedImage& image, int32_t id,
                                                    bool mirrorX, bool mirrorY);
