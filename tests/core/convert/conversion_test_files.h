// Files for the conversion tests: source images made from a pixel function, and the written
// element files read back through the element loaders. Header only, so that the tests of the
// program (tests/cli) use it too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "convert/image_codecs/image_codecs.h"
#include "formats/element_files.h"
#include "formats/platform.h"
#include "project/elements.h"

using PixelFunction = std::function<uint32_t(int x, int y)>;

inline uint32_t Rgb(int red, int green, int blue) {
    return 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}
// The 15-bit colour of a palette entry of the written files (5-bit channels of an 8-bit colour).
inline uint32_t Reduced(uint32_t colour) {
    return (colour & 0xFF000000u) | ((colour >> 16 & 0xFF) >> 3) << 16 |
           ((colour >> 8 & 0xFF) >> 3) << 8 | (colour & 0xFF) >> 3;
}

// A true-colour PNG (with alpha) of pixel(x, y).
inline void WritePng(const std::filesystem::path& file, int width, int height,
                     const PixelFunction& pixel) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);
        }
    }
    PixelView view{pixels.data(), width, width, height};
    std::optional<std::string> bytes = EncodePng(view, true);
    std::ofstream out(file, std::ios::binary);
    out << bytes.value();
}

// Pixel (x, y) of a tile (coordinates within the tile) that spells a tile number in two colours,
// so that every number gives its own tile.
inline uint32_t NumberedTilePixel(int number, int x, int y, int tileWidth) {
    int bit = (y % 8) * 8 + (x % 8) + ((y / 8) * (tileWidth / 8) + x / 8) * 64;
    return bit < 31 && ((number >> bit) & 1) ? Rgb(255, 255, 255) : Rgb(0, 0, 96);
}

struct WrittenTiles {
    int tiles8 = 0;                // 8x8 tiles read
    std::vector<uint32_t> values;  // 64 per 8x8 tile
};

inline WrittenTiles ReadTiles(const std::string& file, bool rawColours = false) {
    WrittenTiles read;
    const ElementReading reading =
        LoadTileset(CurrentElementFormat(), nullptr, read.values, file, rawColours);
    read.tiles8 = reading.read ? reading.tiles : 0;
    return read;
}

// The palette as written: 5-bit channels, alpha 0xFF or 0.
inline std::vector<uint32_t> ReadPalette(const std::string& file) {
    PaletteEntries entries{};
    const ElementReading reading = LoadPaletteScaled(CurrentElementFormat(), entries, file, true);
    const int count = reading.read ? reading.colours : 0;
    return std::vector<uint32_t>(entries.begin(), entries.begin() + count);
}

struct WrittenMap {
    bool loaded = false;
    int width = 0, height = 0;
    std::vector<uint32_t> entries;
    ElementFormat format;  // as the file declares it
    std::string tileset;   // the file's tileset
};

// Reads a map file through a project element of its own, removed afterwards.
inline WrittenMap ReadMap(const std::string& file) {
    Element record;
    record.flags = TYPE_MAP;
    record.file = file;
    record.name = "read back";
    AppendElement(record);
    int index = Project.count() - 1;
    WrittenMap map;
    std::vector<uint32_t> tiles;
    const ElementReading reading =
        LoadMap(CurrentElementFormat(), nullptr, tiles, map.entries, Project[index]);
    map.loaded = reading.read;
    map.width = reading.width;
    map.height = reading.height;
    map.format = reading.format;
    map.tileset = reading.link;
    Project.records.pop_back();
    return map;
}

inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pixel (x, y) of a tile held in 8x8 block order.
inline size_t BlockOrderIndex(int x, int y, int tileWidth) {
    return static_cast<size_t>((y / 8) * (tileWidth / 8) + x / 8) * 64 + (y % 8) * 8 + x % 8;
}

// The picture the console shows for written tileset, map and palette files: each entry's tile,
// mirrored by its bits, in its bank in a banked mode; colour 0 transparent (0). The tileset and
// palette files are the map's unless named (the palette's name follows the tileset's).
inline std::vector<uint32_t> PictureOfFiles(const std::string& mapBase, int tileWidth,
                                            int tileHeight, bool banked,
                                            const std::string& tilesBase = "",
                                            const std::string& paletteBase = "") {
    const std::string base = tilesBase.empty() ? mapBase : tilesBase;
    WrittenTiles tiles = ReadTiles(base + ".til.c");
    WrittenMap map = ReadMap(mapBase + ".map.c");
    std::vector<uint32_t> palette =
        ReadPalette((paletteBase.empty() ? base : paletteBase) + ".pal.c");
    const int width = map.width * tileWidth, height = map.height * tileHeight;
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    const size_t tileValues = static_cast<size_t>(tileWidth) * tileHeight;
    for (int cy = 0; cy < map.height; ++cy) {
        for (int cx = 0; cx < map.width; ++cx) {
            uint32_t entry = map.entries[static_cast<size_t>(cy) * map.width + cx];
            size_t number = entry & 0x3FF;
            int bank = banked ? static_cast<int>(entry >> 12 & 0xF) : 0;
            for (int y = 0; y < tileHeight; ++y) {
                for (int x = 0; x < tileWidth; ++x) {
                    int fromX = entry & 0x400 ? tileWidth - 1 - x : x;
                    int fromY = entry & 0x800 ? tileHeight - 1 - y : y;
                    size_t at = number * tileValues + BlockOrderIndex(fromX, fromY, tileWidth);
                    uint32_t index = at < tiles.values.size() ? tiles.values[at] : 0;
                    size_t colour = static_cast<size_t>(bank) * 16 + index;
                    picture[static_cast<size_t>(cy * tileHeight + y) * width + cx * tileWidth + x] =
                        index == 0 || colour >= palette.size() ? 0 : palette[colour];
                }
            }
        }
    }
    return picture;
}

// A sheet of palette swaps, 64 x 32: 8 drawings of 8 x 8 pixels, each in all 15 colours of a
// colour set plus the mask colour (transparent), in 4 rows of 8 tiles. Row r draws them in set
// r % 3 and in an order of its own, and each set lists its colours in another order of value
// (rising, falling, shuffled), so each bank finds its colours in a different order. Without the
// mask colour: 24 different tiles; with their palette swaps stored once, 8.
inline uint32_t PaletteSwapSheet(int x, int y) {
    static constexpr int kOrder[4][8] = {{0, 1, 2, 3, 4, 5, 6, 7},
                                         {7, 6, 5, 4, 3, 2, 1, 0},
                                         {0, 3, 6, 1, 4, 7, 2, 5},
                                         {4, 5, 6, 7, 0, 1, 2, 3}};
    const int row = y / 8, drawing = kOrder[row][x / 8], pixel = (y % 8) * 8 + x % 8;
    // The first 16 pixels take every label once, the others scattered ones.
    const int label = pixel < 16 ? (pixel * 7 + drawing) % 16
                                 : (pixel * 37 + drawing * 11 + (pixel * drawing) % 5) % 16;
    if (label == 0) {
        return Rgb(255, 0, 254);
    }
    switch (row % 3) {
        case 0:
            return Rgb(label * 16, 40, 200);
        case 1:
            return Rgb(200, 255 - label * 16, label * 8);
        default:
            return Rgb((label * 7) % 16 * 16 + 8, 120, 32);
    }
}
