/*
 * Draws map values as small hex digits with DrawHexValue and compares each canvas with a picture
 * stamped from hand-written glyphs. The layout passed in gives the cell size, the number of digits
 * for the map type and whether leading zeros are filled in.
 */
#include "render/hex_digits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/render/canvas.h"
#include "formats/platform.h"

namespace {
// The ink's top byte is 0 while the background's is 0xFF, so a match shows that the whole colour
// word is stored.
constexpr uint32_t kBack = 0xFFFFFFFF, kInk = 0x00102030;

// The digits' rows, top to bottom, as the hex view shows them.
const std::map<char, std::vector<std::string>> kGlyphs{
    {'0', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'1', {"..#", ".##", "..#", "..#", "..#"}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
};

// Writes the '#' pixels alone and leaves the rest as they are. It has no bounds check, so the 3 x
// 5 glyph must fit, and a digit absent from kGlyphs throws.
void Stamp(Picture& p, char digit, int32_t x, int32_t y) {
    const std::vector<std::string>& rows = kGlyphs.at(digit);
    for (int32_t r = 0; r < 5; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            if (rows[r][c] == '#') {
                p.At(x + c, y + r) = kInk;
            }
        }
    }
}

struct Digit {
    char digit;
    int32_t x, y;
};
}  // namespace

TEST(DrawHexValue, DigitsOfEightAndSixteenBitMaps) {
    // A 16 x 16 cell at (0, 0): the lowest digit at (8, 7), the next at (4, 7), the upper row
    // at y = 1.
    struct Case {
        const char* what;
        uint32_t value;
        int32_t mapType;
        bool fillZeros;
        std::vector<Digit> digits;
    };
    // The lower pair appears even when it is 05; upper digits appear up to the highest nonzero one
    // unless zeros are filled. 8-bit maps stop at two digits, so 0x1FF shows FF, and 32-bit maps
    // at four, so 0x15105 shows 5105.
    const Case cases[] = {
        {"16-bit 0x0005", 0x0005, MAP_TYPE_16, false, {{'5', 8, 7}, {'0', 4, 7}}},
        {"16-bit 0x0005 zeros",
         0x0005,
         MAP_TYPE_16,
         true,
         {{'5', 8, 7}, {'0', 4, 7}, {'0', 8, 1}, {'0', 4, 1}}},
        {"8-bit 0x1FF", 0x1FF, MAP_TYPE_8, false, {{'F', 8, 7}, {'F', 4, 7}}},
        {"8-bit 0x1FF zeros", 0x1FF, MAP_TYPE_8, true, {{'F', 8, 7}, {'F', 4, 7}}},
        {"16-bit 0x1C05",
         0x1C05,
         MAP_TYPE_16,
         false,
         {{'5', 8, 7}, {'0', 4, 7}, {'C', 8, 1}, {'1', 4, 1}}},
        {"16-bit 0x105", 0x105, MAP_TYPE_16, false, {{'5', 8, 7}, {'0', 4, 7}, {'1', 8, 1}}},
        {"32-bit 0x15105",
         0x15105,
         MAP_TYPE_32,
         false,
         {{'5', 8, 7}, {'0', 4, 7}, {'1', 8, 1}, {'5', 4, 1}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 16, kBack);
        HexCellLayout layout{16, 16, HexDigitsForMapType(c.mapType), c.fillZeros};
        DrawHexValue(0, 0, c.value, kInk, layout);
        Picture expected(16, 16, kBack);
        for (const Digit& d : c.digits) {
            Stamp(expected, d.digit, d.x, d.y);
        }
        ExpectSamePicture(canvas.Read(), expected, c.what);
    }
}

TEST(DrawHexValue, CellsOfOtherSizesCentreTheDigits) {
    Canvas canvas(24, 12, kBack);
    DrawHexValue(8, 0, 0xF0, kInk, HexCellLayout{8, 12, 4, false});
    Picture expected(24, 12, kBack);
    // The digits sit on both sides of the cell's middle column, 8 + 4. The lower row starts one
    // pixel above the middle: 12 / 2 - 1 = 5 here, 16 / 2 - 1 = 7 in the larger cell.
    Stamp(expected, '0', 8 + 4, 5);
    Stamp(expected, 'F', 8, 5);
    ExpectSamePicture(canvas.Read(), expected);
}
