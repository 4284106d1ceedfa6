// Several images converted into one tileset and one palette (src=level1,level2,level3): the
// images lie one under the other in one combined picture, so that the palette is reduced over
// all of them and a tile met in several images (or, with +flip, its mirror image) is stored
// once; each image's part of the map is written as a map of its own, named after the image
// (map_parts.h). A row of empty tiles between two images keeps the dithering of one from
// reaching the next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/settings.h"
#include "convert/map_parts.h"
#include "convert/source_image.h"
#include "formats/platform.h"

// The images a source text names: the text split at its commas, blanks around each name left
// out; the whole text when `wholeExists` (a file of that very name) or when it has no comma.
std::vector<std::string> ImageSetNames(const std::string& text, bool wholeExists);

// The images as one source text, as the set's elements record it: "level1.png,level2.png".
std::string ImageSetText(const std::vector<std::string>& images);

// Why a command or form cannot convert these images as one set, or "" when it can: an empty
// name between commas, an image named twice, two images whose maps would be one file, a map
// file or map C name given for them all (`mapNamed`, `mapCName`).
struct ImageSetCheck {
    std::vector<std::string> names;   // as given
    std::vector<std::string> images;  // as found, with their extensions
    std::vector<std::string> mapFiles;
    bool mapNamed = false;
    bool mapCName = false;
};
std::string ImageSetRefusal(const ImageSetCheck& check);

// Where each image lies in the combined picture.
struct ImageSetPlace {
    std::string image;
    int firstRow = 0;           // in tiles
    int columns = 0, rows = 0;  // its map's size in tiles
    bool wholeTiles = true;     // its size is a multiple of the tile size
};
struct ImageSetLayout {
    std::vector<ImageSetPlace> places;
    int width = 0, height = 0;  // of the combined picture, in pixels
};

// Loads each image (LoadSourceImage, in `mode` with maskColour and limits) and returns the
// combined picture, which has the limits of one image, as the conversion's source image. Each image
// takes its own size rounded up to whole tiles, or mapWidth x mapHeight pixels where those are
// above 0 (the rest transparent, an image larger than that cut). The files' palette is kept when
// every image has the same one. Nothing when an image could not be loaded (`failed` receives its
// index, `report` says why) or when the combined picture is beyond the conversion's limits or
// memory ran out for it (`failed` is then -1).
std::optional<SourceImage> LoadImageSet(const std::vector<std::string>& images,
                                        const ColourMode& mode, Rgb8 maskColour,
                                        const DecodeLimits& limits, int tileWidth, int tileHeight,
                                        int mapWidth, int mapHeight, ImageSetLayout& layout,
                                        int& failed, DecodeReport* report = nullptr);

// The map parts of the layout: each image's map record (named after its map file, made from
// `base`) at its place.
std::vector<MapPart> MapPartsOf(const ImageSetLayout& layout,
                                const std::vector<std::string>& mapFiles, const std::string& base);
