/*
 * Turns the one image of a tileset into separate tile pictures. The caller loads the image once
 * and passes it back with the tileset for each count or cut; nothing is kept here between calls.
 * The grid is worked out from the decoded image's real size, not from the size or columns the
 * tileset states.
 */
#include "interchange/tmx_tile_images.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/settings.h"
#include "interchange/tmx_limits.h"

std::optional<DecodedImage> LoadTilesetImage(const TmxTileset& tileset, std::string& error) {
    const std::string label = "the tileset \"" + tileset.name + "\"";
    if (tileset.collection) {
        error = label + " gives each tile an image of its own; only tilesets of one image are read";
        return std::nullopt;
    }
    if (tileset.imagePath.empty()) {
        error = label + " has no image";
        return std::nullopt;
    }
    std::optional<std::string> bytes = ReadWholeFile(tileset.imagePath);
    if (!bytes) {
        error = "the image " + tileset.imagePath + " of " + label + " cannot be read";
        return std::nullopt;
    }
    std::optional<DecodedImage> image = DecodeImage(*bytes);
    if (!image) {
        error = "the image " + tileset.imagePath + " of " + label +
                " is no image this program decodes, or is damaged";
    }
    return image;
}

// Adding one spacing to the width inside the margins lets the last column go without a gap after
// it. With 16-pixel tiles, margin 1 and spacing 1, a width of 69 gives (69 - 2 + 1) / 17 = 4
// columns and 68 gives 3.
int32_t ImageTileColumns(const TmxTileset& tileset, const DecodedImage& image) {
    const int64_t step = int64_t(tileset.tileWidth) + tileset.spacing;
    return int32_t(std::clamp<int64_t>(
        (int64_t(image.width) - 2 * int64_t(tileset.margin) + tileset.spacing) / step, 0,
        kTmxMaxTileCount));
}

int32_t ImageTileCount(const TmxTileset& tileset, const DecodedImage& image) {
    const int64_t step = int64_t(tileset.tileHeight) + tileset.spacing;
    // Margins larger than the image can make the quotient negative, hence the floor of 0.
    const int64_t rows = std::max<int64_t>(
        0, (int64_t(image.height) - 2 * int64_t(tileset.margin) + tileset.spacing) / step);
    return int32_t(std::min<int64_t>(rows * ImageTileColumns(tileset, image), kTmxMaxTileCount));
}

std::optional<std::vector<uint32_t>> CutTilesetTile(const TmxTileset& tileset,
                                                    const DecodedImage& image, int32_t id,
                                                    bool mirrorX, bool mirrorY) {
    const int32_t columns = ImageTileColumns(tileset, image);
    // The test for columns also guards the remainder and division below against zero.
    if (id < 0 || columns <= 0 || id >= ImageTileCount(tileset, image)) {
        return std::nullopt;
    }
    const int32_t width = tileset.tileWidth, height = tileset.tileHeight;
    const int64_t left = tileset.margin + int64_t(id % columns) * (width + tileset.spacing);
    const int64_t top = tileset.margin + int64_t(id / columns) * (height + tileset.spacing);
    const uint32_t mask = Settings.convert.maskColor.Word() & 0xFFFFFF;
    // 0x1000000 lies above the 24 bits of rgb, so no pixel can equal it.
    const uint32_t trans = tileset.transparentColour.value_or(0x1000000);  // none: no colour
    std::vector<uint32_t> picture(size_t(width) * size_t(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t pixel = image.At(int32_t(left + x), int32_t(top + y));
            const uint32_t rgb = pixel & 0xFFFFFF;
            const bool transparent = (pixel >> 24) < 128 || rgb == mask || rgb == trans;
            // Mirroring changes the place written, not the pixel read: at width 8, x = 0 lands in
            // column 7.
            const int32_t px = mirrorX ? width - 1 - x : x, py = mirrorY ? height - 1 - y : y;
            // Opaque pixels get full alpha, so opaque black (0xFF000000) stays distinct from a
            // transparent 0.
            picture[size_t(py) * width + px] = transparent ? 0 : (pixel | 0xFF000000u);
        }
    }
    return picture;
}
