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
    record.flags = TYPE_CARTE;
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
