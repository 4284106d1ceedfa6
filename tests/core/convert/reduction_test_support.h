// Jobs for the palette reduction tests: buffers sized like the conversions' (a working palette of
// 257 entries), the GBA's colour rules, and a comparison of two finished jobs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "convert/colour_tables.h"
#include "convert/palette_reduction/reduction_job.h"
#include "test_images.h"

// Colour 0 reserved (the GBA's 8-bit mode), 16-colour banks as well (its 4-bit mode), neither.
inline ReductionRules EightBitRules() {
    return {true, false, nullptr};
}
inline ReductionRules FourBitRules() {
    return {true, true, nullptr};
}
inline ReductionRules PlainRules() {
    return {false, false, nullptr};
}

struct TestJob {
    std::vector<uint32_t> indexes;
    std::vector<uint32_t> palette;
    ReductionJob job;
};

// A job on `image` (the pixels every method reads) with the fixed colours at the start
// of the working palette. destWidth/destHeight 0 leave the destination unset.
inline std::unique_ptr<TestJob> MakeJob(const TestImage& image, ReductionRules rules,
                                        const std::vector<uint32_t>& fixed = {},
                                        int32_t destWidth = 0, int32_t destHeight = 0) {
    auto t = std::make_unique<TestJob>();
    int32_t w = std::max(destWidth, image.width), h = std::max(destHeight, image.height);
    t->indexes.assign(size_t(w) * size_t(h), 0xDEADBEEFu);
    t->palette.assign(257, 0);
    std::copy(fixed.begin(), fixed.end(), t->palette.begin());
    t->job.indexes = t->indexes;
    t->job.palette = t->palette;
    t->job.sourceWidth = image.width;
    t->job.sourceHeight = image.height;
    t->job.destWidth = destWidth;
    t->job.destHeight = destHeight;
    t->job.rules = rules;
    t->job.source.target = image.View();
    t->job.source.loaded = image.View();
    return t;
}

// The same result, destination, palette and (unless the pass overflowed) indexes.
inline void ExpectSameReduction(const TestJob& fast, int32_t fastResult, const TestJob& plain,
                                int32_t plainResult, const std::string& what) {
    ASSERT_EQ(fastResult, plainResult) << what;
    ASSERT_EQ(fast.job.destWidth, plain.job.destWidth) << what;
    ASSERT_EQ(fast.job.destHeight, plain.job.destHeight) << what;
    ASSERT_EQ(fast.palette, plain.palette) << what;
    if (fastResult != -1) {
        size_t pixels = size_t(fast.job.destWidth) * size_t(fast.job.destHeight);
        for (size_t i = 0; i < pixels; ++i) {
            ASSERT_EQ(fast.indexes[i], plain.indexes[i]) << what << " pixel " << i;
        }
    }
}

// Colours of 5-bit channels given at 8 bits (channel value times 8), opaque.
inline uint32_t Five(int32_t r, int32_t g, int32_t b) {
    return 0xFF000000u | uint32_t(r * 8) << 16 | uint32_t(g * 8) << 8 | uint32_t(b * 8);
}
// A converted (5-bit) entry, as the working palette holds it.
inline uint32_t Entry(int32_t r, int32_t g, int32_t b, uint32_t alpha = 0xFF) {
    return alpha << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Sum over the opaque source pixels of the distance between the pixel's converted colour and the
// working entry its index names (the index less the reserved colour 0).
inline int64_t MappedSquaredError(const TestJob& t, const TestImage& image) {
    const uint32_t reserved = t.job.rules.reservesColourZero ? 1 : 0;
    int64_t error = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t word = image.Get(x, y);
            if (IsTransparent(word)) {
                continue;
            }
            uint32_t index = t.indexes[size_t(y) * size_t(t.job.destWidth) + size_t(x)];
            EXPECT_GE(index, reserved);
            error += ColourDistance(ConvertColour(word, nullptr), t.palette[index - reserved]);
        }
    }
    return error;
}
