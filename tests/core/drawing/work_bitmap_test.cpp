/*
 * Covers the 32-bit drawing surface, the primitives that draw on it and the palette bitmap made by
 * CreateIndexedBitmap. A WorkBitmap owns the pixels; Select makes it the shared DrawTarget, which
 * FillRect and the blits write to, so it has to come before any drawing. Both bitmap kinds store
 * their rows bottom-up, while coordinates count from the top. The size tests also depend on the
 * global memory limit in Settings.
 */
#include "drawing/work_bitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/settings.h"
#include "support/recording_host.h"

TEST(WorkBitmap, StorageIsBottomUpWithStrideRoundedToFour) {
    WorkBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(13, 7, 32));
    EXPECT_EQ(bitmap.stride, 16);
    EXPECT_EQ(bitmap.rows, 7);
    EXPECT_EQ(bitmap.Row(0), bitmap.pixels + 6 * 16);  // (0, 0) opens the last stored row
    EXPECT_EQ(bitmap.Row(6), bitmap.pixels);
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 13; ++x) {
            EXPECT_EQ(bitmap.PixelAt(x, y), 0u);
        }
    }
    // Both reads would land inside the allocation: x 13 is the padding of row 0 and x -1 the
    // padding of row 1. The column itself must be checked, not the address.
    EXPECT_EQ(bitmap.PixelAt(13, 0), 0u);
    EXPECT_EQ(bitmap.PixelAt(-1, 0), 0u);
}

TEST(WorkBitmap, SameSizeKeepsContentsOtherSizeClears) {
    WorkBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4, 4, 32));
    bitmap.Row(1)[2] = 0xFF123456;
    ASSERT_TRUE(bitmap.Resize(4, 4));
    EXPECT_EQ(bitmap.PixelAt(2, 1), 0xFF123456u);
    ASSERT_TRUE(bitmap.Resize(5, 4));
    EXPECT_EQ(bitmap.PixelAt(2, 1), 0u);
}

struct LimitCase {
    uint32_t maxMemory;
    int32_t w, h;
    int32_t expectW, expectH;
    uint64_t expectNeeded;
};

TEST(WorkBitmap, MemoryLimitShrinksKeepingAspect) {
    // Limits are bytes at 4 per pixel. In the first case 4,000,000 bytes allow 1,000,000 pixels;
    // with aspect 4 the width is sqrt(1,000,000 * 4) = 2000 and the height 500. The needed amount
    // is that of the requested size, and 0 when nothing shrinks.
    const LimitCase cases[] = {
        {4000000, 4000, 1000, 2000, 500, 16000000},
        {4000000, 1000, 4000, 500, 2000, 16000000},
        {4000000, 999, 1000, 999, 1000, 0},  // 999,000 pixels: below a million
        {0, 3000, 2000, 3000, 2000, 0},      // no limit
        {400, 30, 10, 17, 5, 1200},          // trunc(10 * 1.732), trunc(10 / 1.732)
    };
    for (const LimitCase& c : cases) {
        Settings.system.MaxMemory = c.maxMemory;
        WorkBitmap bitmap;
        bitmap.Create(c.w, c.h, 32);
        EXPECT_EQ(bitmap.width, c.expectW) << c.w << "x" << c.h;
        EXPECT_EQ(bitmap.height, c.expectH) << c.w << "x" << c.h;
        EXPECT_EQ(bitmap.memoryNeeded, c.expectNeeded) << c.w << "x" << c.h;
    }
}

TEST(WorkBitmap, NoLimitIgnoresMaxMemory) {
    Settings.system.MaxMemory = 4000000;
    WorkBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4000, 1000, 32, true));
    EXPECT_EQ(bitmap.width, 4000);
    EXPECT_EQ(bitmap.height, 1000);
    EXPECT_EQ(bitmap.memoryNeeded, 0u);
}

TEST(WorkBitmap, FailedResizeKeepsOldStorageAndRecordsGrowth) {
    WorkBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(3, 2, 32));
    bitmap.Row(0)[0] = 7;
    bitmap.Select();
    EXPECT_FALSE(bitmap.Resize(0, 5));
    EXPECT_EQ(bitmap.width, 3);
    EXPECT_EQ(bitmap.PixelAt(0, 0), 7u);
    EXPECT_EQ(bitmap.memoryNeeded, 0u);  // 0 x 5 is no growth of the width
    // More than any machine has: refused before allocating.
    EXPECT_FALSE(bitmap.Resize(INT32_MAX, INT32_MAX, true));
    // (2^31 - 1)^2 * 4 still fits just below 2^64, but the product must start in 64 bits because
    // two int factors would overflow.
    EXPECT_EQ(bitmap.memoryNeeded, uint64_t{INT32_MAX} * INT32_MAX * 4);
    EXPECT_EQ(bitmap.height, 2);
    EXPECT_EQ(DrawTarget.pixels, bitmap.pixels);
    EXPECT_EQ(DrawTarget.width, 3);
}

TEST(WorkBitmap, WrongDepthShowsInternalError) {
    WorkBitmap bitmap;
    EXPECT_FALSE(bitmap.Create(2, 2, 12));
    ASSERT_EQ(TestHost().BoxLines().size(), 1u);
    EXPECT_EQ(TestHost().BoxLines()[0],
              "Internal error: An error has happened because the following condition is false: "
              "(ibitcount == 8) || (ibitcount == 16) || (ibitcount == 24) || (ibitcount == 32)");
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Error);
}

TEST(WorkBitmap, ResizeOfTargetRefreshesIt) {
    WorkBitmap bitmap;
    bitmap.Create(2, 2, 32);
    bitmap.Select();
    bitmap.Resize(9, 3);
    // The storage changes while the bitmap is selected, so a target left as it was would keep the
    // old pointer. Width 9 rounds to stride 12, and the clip covers the whole new size.
    EXPECT_EQ(DrawTarget.pixels, bitmap.pixels);
    EXPECT_EQ(DrawTarget.stride, 12);
    EXPECT_EQ(DrawTarget.clipWidth, 9);
    EXPECT_EQ(DrawTarget.clipHeight, 3);
}

// The target as text rows, top-down: '.' for 0, else the low hex digit of the pixel.
static std::vector<std::string> TargetPicture() {
    // Reads DrawTarget, so a bitmap must be selected first. A non-zero pixel whose low digit is 0
    // prints as '0', not '.'.
    std::vector<std::string> picture;
    for (int32_t y = 0; y < DrawTarget.height; ++y) {
        std::string line;
        for (int32_t x = 0; x < DrawTarget.width; ++x) {
            uint32_t p = DrawTarget.Row(y)[x];
            line += p == 0 ? '.' : "0123456789ABCDEF"[p & 15];
        }
        picture.push_back(line);
    }
    return picture;
}

TEST(DrawPrimitives, FillRectClipsOnEverySide) {
    WorkBitmap bitmap;
    bitmap.Create(5, 4, 32);
    bitmap.Select();
    FillRect(-2, -1, 4, 3, 1);  // shortened by the negative origin
    FillRect(3, 2, 10, 10, 2);  // cut at the right and bottom
    FillRect(1, 3, 0, 5, 3);    // empty
    EXPECT_EQ(TargetPicture(), (std::vector<std::string>{"11...", "11...", "...22", "...22"}));
    // The clip is a width and height from the top left corner, so the 2s outside it survive the
    // full-size fill.
    SetDrawClip(2, 2);
    FillRect(0, 0, 5, 4, 4);
    EXPECT_EQ(TargetPicture(), (std::vector<std::string>{"44...", "44...", "...22", "...22"}));
}

TEST(DrawPrimitives, BlitSkipsSourceWordsOutsideTheClip) {
    WorkBitmap bitmap;
    bitmap.Create(4, 3, 32);
    bitmap.Select();
    const uint32_t block[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Each block row starts one pixel left of the target, so 1 and 4 are skipped, and 7 8 9 falls
    // below it. The returned pointer still passes all nine words, ready for a block that follows.
    const uint32_t* after = BlitPixels(-1, 1, 3, 3, block);
    EXPECT_EQ(after, block + 9);
    EXPECT_EQ(TargetPicture(), (std::vector<std::string>{"....", "23..", "56.."}));
}

TEST(DrawPrimitives, BlitIndexedLooksUpOnlyWhenAsked) {
    WorkBitmap bitmap;
    bitmap.Create(3, 1, 32);
    bitmap.Select();
    const uint32_t palette[] = {0, 0xFF00000A, 0xFF00000B};
    const uint32_t indexes[] = {1, 2, 7};  // 7 is beyond the palette
    struct Case {
        int32_t lookup;
        bool modeHasPalette;
        std::string expected;
    };
    // Lookup 1 uses the palette in either mode, 2 only in a mode that has one, and 0 leaves the
    // index itself as the pixel. With lookup, index 7 shows as 0 since the palette has three
    // entries.
    const Case cases[] = {
        {1, false, "AB."}, {1, true, "AB."}, {2, true, "AB."}, {2, false, "127"}, {0, true, "127"}};
    for (const Case& c : cases) {
        BlitIndexed(0, 0, 3, 1, indexes, palette, 3, c.lookup, c.modeHasPalette);
        EXPECT_EQ(TargetPicture()[0], c.expected) << c.lookup << " " << c.modeHasPalette;
    }
}

TEST(IndexedBitmap, HasAnExtraRowBelowTheImage) {
    const uint32_t colours[] = {0x000000, 0xFFFFFF};
    IndexedBitmap bitmap;
    ASSERT_TRUE(CreateIndexedBitmap(bitmap, 5, 3, 8, colours, 2));
    // 5 bytes round up to 8, and 3 + 1 rows give 32 bytes. The extra row takes bytes 0 to 7, so
    // the lowest image row starts at 8.
    EXPECT_EQ(bitmap.rowBytes, 8);
    EXPECT_EQ(bitmap.bytes.size(), 32u);
    EXPECT_EQ(bitmap.Row(0), bitmap.bytes.data() + 3 * 8);
    EXPECT_EQ(bitmap.Row(2), bitmap.bytes.data() + 8);
    EXPECT_EQ(bitmap.colours.size(), 2u);
    // An empty size fails without a message; a depth of 32, valid for WorkBitmap, is refused with
    // a box.
    EXPECT_FALSE(CreateIndexedBitmap(bitmap, 0, 3, 8, colours, 2));
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_FALSE(CreateIndexedBitmap(bitmap, 5, 3, 32, colours, 2));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Internal error");
}

TEST(WorkBitmap, ResetRestoresStartUpSurfaces) {
    // Tests above select local bitmaps and never deselect them, so the shared surfaces must be put
    // back between tests for this to hold.
    EXPECT_EQ(PreviewBitmap.width, 1);
    EXPECT_EQ(PreviewBitmap.height, 1);
    EXPECT_EQ(DrawTarget.bitmap, nullptr);
}
