// Pictures for the tests of one tileset and palette for several images: three images made of
// numbered tiles, some met in several images, some mirrored, one image not a whole number of
// tiles; the tiles they make together, and each image as the console draws its written map.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/convert/conversion_test_files.h"

inline const uint32_t kSetMask = Rgb(255, 0, 254);

// Colour i (1 to 6) of colour set s, at channel values that 5 bits hold exactly, never black.
inline uint32_t SetPictureColour(int s, int i) {
    int n = s * 6 + i;
    return Rgb((n * 37 % 31 + 1) * 8, (n * 11 % 31 + 1) * 8, (n * 23 % 31 + 1) * 8);
}

// Pixel (x, y) of numbered tile `id`, its colours from set id % sets; index 0 is the mask.
inline uint32_t NumberedSetTile(int id, int x, int y, int sets) {
    int index = ((x * 7 + y * 3 + id * 5) ^ (x * y + id)) % 7;
    return index == 0 ? kSetMask : SetPictureColour(id % sets, index);
}

struct SetPicture {
    std::string name;
    int width = 0, height = 0;
    int columns = 0;
    std::vector<int> tiles;  // tile numbers, row by row
    std::vector<int> flips;  // bit 0 horizontal, bit 1 vertical
    int sets = 1;

    PixelFunction Pixel() const {
        SetPicture picture = *this;
        return [picture](int x, int y) {
            size_t cell = static_cast<size_t>(y / 8 * picture.columns + x / 8);
            int flip = picture.flips[cell], cx = x % 8, cy = y % 8;
            return NumberedSetTile(picture.tiles[cell], flip & 1 ? 7 - cx : cx,
                                   flip & 2 ? 7 - cy : cy, picture.sets);
        };
    }
    int MapColumns() const { return (width + 7) / 8; }
    int MapRows() const { return (height + 7) / 8; }
};

// level1 (32 x 16), level2 (21 x 13: its last column and row of tiles are cut) and level3
// (40 x 16) share tiles, some mirrored.
inline std::vector<SetPicture> ThreeOverlappingPictures(int sets) {
    return {
        {"level1", 32, 16, 4, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0, 0}, sets},
        {"level2", 21, 13, 3, {4, 5, 6, 7, 8, 9}, {0, 1, 0, 2, 0, 3}, sets},
        {"level3",
         40,
         16,
         5,
         {0, 9, 10, 11, 1, 2, 3, 12, 13, 14},
         {0, 0, 0, 0, 1, 2, 3, 0, 0, 0},
         sets},
    };
}

// The image as the written map shows it: every pixel of its whole tiles at 5 bits a channel,
// 0 where it is transparent or beyond the image.
inline std::vector<uint32_t> Expected(const SetPicture& picture) {
    PixelFunction pixel = picture.Pixel();
    std::vector<uint32_t> colours;
    for (int y = 0; y < picture.MapRows() * 8; ++y) {
        for (int x = 0; x < picture.MapColumns() * 8; ++x) {
            uint32_t colour = x < picture.width && y < picture.height ? pixel(x, y) : kSetMask;
            colours.push_back(colour == kSetMask ? 0 : Reduced(colour) & 0xFFFFFF);
        }
    }
    return colours;
}

// How many different tiles the pictures hold (a tile and its mirror images count once when
// `mirrors`).
inline int DistinctTiles(const std::vector<SetPicture>& pictures, bool mirrors) {
    std::set<std::vector<uint32_t>> tiles;
    for (const SetPicture& picture : pictures) {
        const std::vector<uint32_t> shown = Expected(picture);
        const int width = picture.MapColumns() * 8;
        for (int ty = 0; ty < picture.MapRows(); ++ty) {
            for (int tx = 0; tx < picture.MapColumns(); ++tx) {
                std::vector<uint32_t> best;
                for (int flip = 0; flip < (mirrors ? 4 : 1); ++flip) {
                    std::vector<uint32_t> tile;
                    for (int y = 0; y < 8; ++y) {
                        for (int x = 0; x < 8; ++x) {
                            int fx = flip & 1 ? 7 - x : x, fy = flip & 2 ? 7 - y : y;
                            tile.push_back(
                                shown[static_cast<size_t>((ty * 8 + fy) * width + tx * 8 + fx)]);
                        }
                    }
                    if (best.empty() || tile < best) {
                        best = tile;
                    }
                }
                tiles.insert(best);
            }
        }
    }
    return static_cast<int>(tiles.size());
}

// Each pixel as the console draws a written text map: the entry's tile, mirrored by its bits
// 10 and 11, in its 16-colour bank (bits 12 to 15; 0 in the 8-bit mode); index 0 shows 0.
inline std::vector<uint32_t> Shown(const std::string& map, const std::string& tiles,
                                   const std::string& palette) {
    WrittenMap cells = ReadMap(map);
    WrittenTiles pixels = ReadTiles(tiles);
    std::vector<uint32_t> colours = ReadPalette(palette);
    std::vector<uint32_t> shown;
    if (!cells.loaded) {
        return shown;
    }
    for (int y = 0; y < cells.height * 8; ++y) {
        for (int x = 0; x < cells.width * 8; ++x) {
            uint32_t entry = cells.entries.at(static_cast<size_t>(y / 8 * cells.width + x / 8));
            size_t tile = entry & 0x3FF, bank = entry >> 12;
            int cx = entry & 0x400 ? 7 - x % 8 : x % 8, cy = entry & 0x800 ? 7 - y % 8 : y % 8;
            uint32_t index = pixels.values.at(tile * 64 + static_cast<size_t>(cy * 8 + cx));
            shown.push_back(index == 0 ? 0 : colours.at(bank * 16 + index) & 0xFFFFFF);
        }
    }
    return shown;
}

// The tile count a written tileset's text states ("//Taille: 8*8*N"), -1 without one.
inline int WrittenTileCount(const std::string& text) {
    size_t at = text.find("//Taille: 8*8*");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + 14));
}
