/*
 * Turns a source text naming several images into one picture, and the picture's layout into one
 * map record per image. The text is split into names, the found images are checked for clashes,
 * and loading stacks the pictures from top to bottom while filling an ImageSetLayout. That layout
 * ties the steps together: its places decide where pixels are copied and later which tile rows
 * each MapPart claims, so MapPartsOf needs the layout of a load that succeeded.
 */
#include "convert/image_set.h"

#include <algorithm>
#include <new>

#include "base/file_io.h"
#include "base/paths.h"
#include "convert/image_loading.h"

namespace {
std::string Trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    // A name of blanks alone becomes "", which ImageSetRefusal reports; without this return,
    // substr would get npos as its start and throw.
    if (start == std::string::npos) {
        return {};
    }
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// For a value of 0 or more and a step above 0: 20 with step 8 gives 27 / 8 * 8 = 24, while 16
// stays 16.
int RoundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// Draws the image at the place's rows of the combined picture, cut to its region.
void DrawPicture(const SourceImage& picture, const ImageSetPlace& place, int tileWidth,
                 int tileHeight, SourceImage& combined) {
    // The smaller of picture and region keeps the copy within this image's own tiles. Where the
    // picture is the smaller one, the rest of the region keeps the 0 that LoadImageSet filled in.
    const int width = std::min(picture.width, place.columns * tileWidth);
    const int height = std::min(picture.height, place.rows * tileHeight);
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
        // The two pictures can differ in width, so rows are copied one by one: with 8-pixel tiles,
        // firstRow 3 and y 2, the target is pixel row 26.
        const size_t to = static_cast<size_t>(place.firstRow * tileHeight + y) * combined.width;
        std::copy_n(from, width, combined.pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
}

// The files' palette of the set: the images' one when they all have the same, else none.
void KeepCommonPalette(const std::vector<SourceImage>& pictures, SourceImage& combined) {
    int32_t used = 0;
    for (const SourceImage& picture : pictures) {
        // Comparing with the first palette is enough to prove them all equal. One difference drops
        // the palette, since an index would no longer mean the same colour in each image.
        if (picture.palette != pictures.front().palette) {
            combined.palette.clear();
            combined.paletteUsed = 0;
            return;
        }
        // Each count is 1 + the highest index its image uses, so the largest covers them all: 5
        // and 12 give 12.
        used = std::max(used, picture.paletteUsed);
    }
    combined.palette = pictures.front().palette;
    combined.paletteUsed = used;
}
}  // namespace

std::vector<std::string> ImageSetNames(const std::string& text, bool wholeExists) {
    if (wholeExists || text.find(',') == std::string::npos) {
        // The whole text is returned as given, blanks included; only split names are trimmed.
        return {text};
    }
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // For the last name comma is npos, and npos - start still reaches past the end, so substr
        // takes all that is left. A trailing comma yields a last empty name: "a," gives "a" and
        // "".
        names.push_back(Trimmed(text.substr(start, comma - start)));
        if (comma == std::string::npos) {
            return names;
        }
        start = comma + 1;
    }
}

std::string ImageSetText(const std::vector<std::string>& images) {
    std::string text;
    for (const std::string& image : images) {
        text += (text.empty() ? "" : ",") + image;
    }
    return text;
}

// mapFiles runs parallel to images and must be as long; names may be shorter. The first problem
// found is the one reported, those of single images before those of the whole set.
std::string ImageSetRefusal(const ImageSetCheck& check) {
    const std::string count = std::to_string(check.images.size()) + " images";
    for (size_t i = 0; i < check.images.size(); ++i) {
        if (i < check.names.size() && check.names[i].empty()) {
            return "image " + std::to_string(i + 1) + " of the " + count +
                   " has no name: give the images' names separated by single commas.";
        }
        // Looking only at earlier images meets each pair once. The image test precedes the map
        // test because an image named twice would normally clash on its map too, where the advice
        // to rename does not help.
        for (size_t j = 0; j < i; ++j) {
            if (check.images[j] == check.images[i]) {
                return check.images[i] + " is named twice among the images.";
            }
            if (check.mapFiles[j] == check.mapFiles[i]) {
                return check.images[j] + " and " + check.images[i] + " would both write the map " +
                       check.mapFiles[i] + "; rename one of them.";
            }
        }
    }
    if (check.mapNamed) {
        return "the " + count +
               " each write the map named after them; map= names one map, "
               "leave it out.";
    }
    if (check.mapCName) {
        return "the maps of the " + count +
               " take their C names from their images; name= and "
               "namemap= would give them all one, give nametil= and namepal= instead.";
    }
    return {};
}

std::optional<SourceImage> LoadImageSet(const std::vector<std::string>& images,
                                        const ColourMode& mode, Rgb8 maskColour,
                                        const DecodeLimits& limits, int tileWidth, int tileHeight,
                                        int mapWidth, int mapHeight, ImageSetLayout& layout,
                                        int& failed, DecodeReport* report) {
    // Set before anything can fail, so that -1 remains for failures that belong to no single
    // image.
    failed = -1;
    layout = ImageSetLayout{};
    try {
        // The pictures are all held until the layout is complete, because the combined size is
        // known only after the last one is loaded.
        std::vector<SourceImage> pictures;
        pictures.reserve(images.size());
        int row = 0;
        for (size_t i = 0; i < images.size(); ++i) {
            std::optional<SourceImage> picture =
                LoadSourceImage(ResolvePath(images[i]), mode, maskColour, limits, report);
            if (!picture) {
                failed = static_cast<int>(i);
                return std::nullopt;
            }
            // A given map size is rounded up too: mapWidth 100 with 8-pixel tiles gives 104.
            const int width = RoundUp(mapWidth > 0 ? mapWidth : picture->width, tileWidth);
            const int height = RoundUp(mapHeight > 0 ? mapHeight : picture->height, tileHeight);
            row += i > 0 ? 1 : 0;  // the row of empty tiles between two images
            layout.places.push_back(ImageSetPlace{
                images[i], row, width / tileWidth, height / tileHeight,
                picture->width % tileWidth == 0 && picture->height % tileHeight == 0});
            // Images 20 and 16 pixels high with 8-pixel tiles take 3 and 2 rows. The second starts
            // at row 4, after the empty row 3, and the total is 6 rows or 48 pixels.
            row += height / tileHeight;
            layout.width = std::max(layout.width, width);
            pictures.push_back(std::move(*picture));
        }
        layout.height = row * tileHeight;
        // The combined picture has the limits of one image.
        const DecodeReport size{
            limits.Check(static_cast<uint64_t>(layout.width), static_cast<uint64_t>(layout.height)),
            static_cast<uint64_t>(layout.width), static_cast<uint64_t>(layout.height)};
        // Checked before the allocation below, since images that each fit the limits can exceed
        // them once stacked.
        if (size.failure != DecodeFailure::None) {
            if (report != nullptr) {
                *report = size;
            }
            return std::nullopt;
        }
        SourceImage combined;
        combined.width = layout.width;
        combined.height = layout.height;
        // Starting from 0 leaves the rows between images, and the space beside narrower ones,
        // transparent.
        combined.pixels.assign(static_cast<size_t>(layout.width) * layout.height, 0u);
        for (size_t i = 0; i < pictures.size(); ++i) {
            DrawPicture(pictures[i], layout.places[i], tileWidth, tileHeight, combined);
        }
        KeepCommonPalette(pictures, combined);
        return combined;
    } catch (const std::bad_alloc&) {
        failed = -1;
        return std::nullopt;
    }
}

// mapFiles must be in the order of the images, as each is paired with the place of the same index;
// the longer list's surplus is ignored.
std::vector<MapPart> MapPartsOf(const ImageSetLayout& layout,
                                const std::vector<std::string>& mapFiles, const std::string& base) {
    std::vector<MapPart> parts;
    for (size_t i = 0; i < layout.places.size() && i < mapFiles.size(); ++i) {
        const ImageSetPlace& place = layout.places[i];
        MapPart part;
        part.map.flags = TYPE_MAP;
        part.map.file = mapFiles[i];
        part.map.base = base;
        part.map.name = ElementNameFromPath(mapFiles[i]);
        part.image = place.image;
        part.firstRow = place.firstRow;
        part.columns = place.columns;
        part.rows = place.rows;
        part.wholeTiles = place.wholeTiles;
        parts.push_back(std::move(part));
    }
    return parts;
}
