// A small drawing target for the renderer's tests, and the plain reference of the blend that
// expected pictures are computed with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "drawing/work_bitmap.h"

// Pixels top-down, width x height, one word each.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;

    Picture(int32_t w, int32_t h, uint32_t fill) : width(w), height(h), pixels(w * h, fill) {}
    uint32_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A picture drawn as text, one character a pixel, with the colour of each character.
inline Picture PictureFromArt(const std::vector<std::string>& art,
                              const std::map<char, uint32_t>& colours) {
    Picture p(static_cast<int32_t>(art[0].size()), static_cast<int32_t>(art.size()), 0);
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            p.At(x, y) = colours.at(art[y][x]);
        }
    }
    return p;
}

// One channel at a time, as the rule is written: (s x a + d x (255 - a)) >> 8, alpha byte kept.
inline uint32_t ReferenceBlend(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t out = d & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sc = s >> shift & 0xFF, dc = d >> shift & 0xFF;
        out |= ((sc * a + dc * (255 - a)) >> 8) << shift;
    }
    return out;
}

// The 32-bit bitmap every test draws into, selected as the DrawTarget and filled with `fill`.
class Canvas {
  public:
    Canvas(int32_t w, int32_t h, uint32_t fill) {
        bitmap.Create(w, h, 32, true);
        bitmap.Select();
        FillRect(0, 0, w, h, fill);
    }
    Picture Read() const {
        Picture p(bitmap.width, bitmap.height, 0);
        for (int32_t y = 0; y < bitmap.height; ++y) {
            for (int32_t x = 0; x < bitmap.width; ++x) {
                p.At(x, y) = bitmap.PixelAt(x, y);
            }
        }
        return p;
    }
    WorkBitmap bitmap;
};

// Compares two pictures pixel by pixel, naming the first few that differ.
inline void ExpectSamePicture(const Picture& shown, const Picture& expected,
                              const std::string& what = "") {
    ASSERT_EQ(shown.width, expected.width) << what;
    ASSERT_EQ(shown.height, expected.height) << what;
    int wrong = 0;
    for (int32_t y = 0; y < shown.height; ++y) {
        for (int32_t x = 0; x < shown.width; ++x) {
            if (shown.At(x, y) != expected.At(x, y) && ++wrong <= 8) {
                ADD_FAILURE() << what << " pixel (" << x << ", " << y << ") is 0x" << std::hex
                              << shown.At(x, y) << ", expected 0x" << expected.At(x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}
