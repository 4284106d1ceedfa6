/*
 * Checks how a colour reduction finds the tolerance at which an image fits a palette limit. Tiny
 * images with known colour distances pin down the chosen tolerance, the returned colour count and
 * the pixel indexes: Tiles is expected to stop at the first tolerance that fits, Bitmap at the
 * highest one that still keeps the most colours. Larger generated images then go through the fast
 * searches and the plain reference ones, which must agree. Results land in the job, and message
 * boxes collect in the shared TestHost.
 */
#include "convert/palette_reduction/tolerance_search.h"

#include <gtest/gtest.h>

#include "reduction_test_support.h"
#include "reference_quantize.h"
#include "support/recording_host.h"

namespace {
constexpr const char* kUnreachable =
    "Oops...: Unable to convert the bitmap because the required colors count cannot be reached.";

// A, B at distance 37 from A, C at 100 from A and 17 from B: with one colour (limit 2, colour 0
// reserved) the image fits from tolerance 37 on.
TestImage ThreeColourImage() {
    TestImage image(3, 2);
    // Distances are sums of squared differences of the arguments of Five: A to B is 6*6 + 1*1 =
    // 37, B to C is 4*4 + 1*1 = 17.
    uint32_t colours[3] = {Five(0, 0, 0), Five(6, 1, 0), Five(10, 0, 0)};
    for (int32_t x = 0; x < 3; ++x) {
        image.Set(x, 0, colours[x]);
        image.Set(x, 1, colours[x]);
    }
    return image;
}

// A and B alone: they stay apart at 36 and merge at 37, one sharp edge to find.
TestImage TwoColourImage() {
    TestImage image(2, 1);
    image.Set(0, 0, Five(0, 0, 0));
    image.Set(1, 0, Five(6, 1, 0));
    return image;
}
}  // namespace

TEST(ToleranceSearch, BinarySearchEndsAtTheFirstFittingTolerance) {
    TestImage image = TwoColourImage();
    auto t = MakeJob(image, EightBitRules());
    int32_t chosen = -1;
    // The fourth parameter is the limit of 2. With colour 0 reserved only one colour may remain,
    // so both pixels must share index 1.
    EXPECT_EQ(
        QuantizeStandardWithSearch(t->job, StandardVariant::Tiles, {0, 0, 0, 2, true}, &chosen), 1);
    EXPECT_EQ(chosen, 37);
    EXPECT_EQ(t->indexes[0], 1u);
    EXPECT_EQ(t->indexes[1], 1u);
    EXPECT_TRUE(TestHost().boxes.empty());  // no question while messages are off
}

TEST(ToleranceSearch, DescendingSearchKeepsTheMostColours) {
    for (int32_t useMax : {0, 1}) {
        TestImage image = ThreeColourImage();
        auto t = MakeJob(image, EightBitRules());
        t->job.settings.fillPalettes = useMax != 0;
        int32_t chosen = -1;
        // Tolerances 37..99 give two colours, 100 and above one, below 17 too many.
        EXPECT_EQ(QuantizeStandardWithSearch(t->job, StandardVariant::Bitmap, {0, 0, 0, 3, true},
                                             &chosen),
                  2);
        EXPECT_EQ(chosen, 99) << "useMaxColors " << useMax;
        // At 99, A takes in B (37) but not C (100), so C keeps index 2. One step higher would
        // merge all three and leave a palette entry unused.
        EXPECT_EQ(std::vector<uint32_t>(t->indexes.begin(), t->indexes.begin() + 3),
                  (std::vector<uint32_t>{1, 1, 2}));
    }
}

TEST(ToleranceSearch, NoFittingToleranceFails) {
    for (StandardVariant variant : {StandardVariant::Tiles, StandardVariant::Bitmap}) {
        TestHost().boxes.clear();
        TestImage image = TwoColourImage();
        auto t = MakeJob(image, EightBitRules());
        t->job.settings.maxPrecision = 20;  // below the 37 that would be needed
        // With 20 as the ceiling A and B stay apart, two colours for one free entry, and 0 reports
        // the failure.
        EXPECT_EQ(QuantizeStandardWithSearch(t->job, variant, {0, 0, 0, 2, true}), 0);
        EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{kUnreachable});
        EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Error);
    }
}

TEST(ToleranceSearch, QuestionsAskedWhenAllowedAndCancelStops) {
    struct Case {
        StandardVariant variant;
        const char* title;
    } cases[] = {{StandardVariant::Tiles, "Oops..."}, {StandardVariant::Bitmap, "Question"}};
    for (const Case& c : cases) {
        TestHost().boxes.clear();
        TestImage image = TwoColourImage();
        auto t = MakeJob(image, EightBitRules());
        t->job.settings.askQuestions = true;
        // The answer has to be queued before the call that asks. Cancel gives 0 with just the
        // question shown and no error box after it.
        TestHost().answers.push_back(MsgAnswer::Cancel);
        EXPECT_EQ(QuantizeStandardWithSearch(t->job, c.variant, {0, 0, 0, 2, true}), 0);
        ASSERT_EQ(TestHost().boxes.size(), 1u);
        EXPECT_EQ(TestHost().boxes[0].title, c.title);
        EXPECT_EQ(TestHost().boxes[0].buttons, MsgButtons::OkCancel);

        TestHost().answers.push_back(MsgAnswer::Ok);
        auto again = MakeJob(image, EightBitRules());
        again->job.settings.askQuestions = true;
        EXPECT_EQ(QuantizeStandardWithSearch(again->job, c.variant, {0, 0, 0, 2, true}), 1);
    }
    // Box 0 is the cancelled question of the last variant, Bitmap: each pass clears the list
    // first, and anything from the Ok run comes behind it.
    EXPECT_EQ(TestHost().boxes[0].text,
              "The bitmaps contains more colors than required.\nA filter will be applied, and it "
              "can take long...");
}

TEST(ToleranceSearch, FastSearchesEqualThePlainOnes) {
    struct Case {
        const char* name;
        TestImage image;
        ReductionRules rules;
        int32_t limit;
        int32_t maxPrecision;
    };
    TestImage holes = PhotoLikeImage(40, 30, 11);
    AddTransparency(holes, 7, 12);
    std::vector<Case> cases = {
        {"photo, 256", PhotoLikeImage(48, 40, 10), EightBitRules(), 256, 512},
        {"photo, 16", PhotoLikeImage(48, 40, 13), FourBitRules(), 16, 512},
        {"holes, 64", holes, EightBitRules(), 64, 200},
        {"gradient, 32", GradientImage(64, 12), PlainRules(), 32, 512},
        {"pixel art, 8", PixelArtImage(32, 32, 30, 14), EightBitRules(), 8, 512},
    };
    for (Case& c : cases) {
        for (int32_t useMax : {0, 1}) {
            const ReductionSettings settings{useMax != 0, c.maxPrecision, false};
            StandardParams params{0, 0, 0, c.limit, true};
            // Different start values make the comparison fail if neither search writes its
            // tolerance.
            int32_t fastT = -1, plainT = -2;
            auto fast = MakeJob(c.image, c.rules);
            auto plain = MakeJob(c.image, c.rules);
            fast->job.settings = plain->job.settings = settings;
            int32_t fastResult = FindToleranceBinary(fast->job, params, &fastT);
            int32_t plainResult = reference::FindToleranceBinary(plain->job, params, &plainT);
            EXPECT_EQ(fastT, plainT) << c.name;
            // A tolerance above 0 shows that the search had colours to merge in this case.
            EXPECT_GT(fastT, 0) << c.name;
            ExpectSameReduction(*fast, fastResult, *plain, plainResult,
                                std::string(c.name) + " binary");

            // The descending searches get new jobs, because the binary ones have already written
            // their results into the first pair.
            auto fastBitmap = MakeJob(c.image, c.rules);
            auto plainBitmap = MakeJob(c.image, c.rules);
            fastBitmap->job.settings = plainBitmap->job.settings = settings;
            fastResult = FindToleranceDescending(fastBitmap->job, params, &fastT);
            plainResult = reference::FindToleranceDescending(plainBitmap->job, params, &plainT);
            EXPECT_EQ(fastT, plainT) << c.name;
            ExpectSameReduction(*fastBitmap, fastResult, *plainBitmap, plainResult,
                                std::string(c.name) + " descending");
        }
    }
    EXPECT_TRUE(TestHost().boxes.empty());
}
