/*
 * Runs ReduceColours on generated images through one table of cases and checks the colour count
 * and the failure value it returns. Each case queues the answers a user would give in the test
 * host, builds a new job, cuts its index buffer if asked, and runs one method. Three outcomes are
 * told apart: a positive count, 0 for an image without an opaque pixel, and -1 together with the
 * reason for the failure.
 */
#include "convert/tile_conversion_palette.h"

#include <gtest/gtest.h>

#include "reduction_test_support.h"
#include "support/recording_host.h"

// Why a reduction gave no colours comes from the method itself.
TEST(ReduceColours, TheMethodSaysWhyItStopped) {
    const TestImage photo = PhotoLikeImage(24, 16, 5);
    TestImage clear(8, 8);  // every pixel transparent
    struct Case {
        const char* what;
        const TestImage* image;
        ConversionMethod method;
        int limit;
        int optimalBound;
        bool questions;
        std::vector<MsgAnswer> answers;
        bool tooSmall;      // index buffer smaller than the image
        int expectedCount;  // -1: failed; 0: no colour; 1: some
        ConversionFailure failure;
    };
    const Case cases[] = {
        {"the filter's question cancelled",
         &photo,
         ConversionMethod::Normal,
         16,
         15,
         true,
         {MsgAnswer::Cancel},
         false,
         -1,
         ConversionFailure::Cancelled},
        {"the filter's question accepted",
         &photo,
         ConversionMethod::Normal,
         16,
         15,
         true,
         {MsgAnswer::Ok},
         false,
         1,
         ConversionFailure::None},
        {"no question in batch",
         &photo,
         ConversionMethod::Normal,
         16,
         15,
         false,
         {},
         false,
         1,
         ConversionFailure::None},
        {"too few colours for the octree",
         &photo,
         ConversionMethod::Optimal,
         16,
         1,
         false,
         {},
         false,
         -1,
         ConversionFailure::Reported},
        {"buffers that do not fit",
         &photo,
         ConversionMethod::Optimal,
         16,
         15,
         false,
         {},
         true,
         -1,
         ConversionFailure::NoMemory},
        {"no opaque pixel",
         &clear,
         ConversionMethod::Normal,
         16,
         15,
         false,
         {},
         false,
         0,
         ConversionFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answers are queued before the run and must be used up after it: in the two cases
        // that have one, this shows that the question was really asked.
        TestHost().answers.assign(c.answers.begin(), c.answers.end());
        std::unique_ptr<TestJob> t = MakeJob(*c.image, EightBitRules());
        t->job.settings.askQuestions = c.questions;
        if (c.tooSmall) {
            // Leaves 4 entries for an image of 24 x 16 = 384 pixels.
            t->job.indexes = t->job.indexes.first(4);
        }
        StandardParams params;
        params.limit = c.limit;
        ReducedColours reduced =
            ReduceColours(t->job, c.method, StandardVariant::Tiles, params, c.optimalBound, false);
        EXPECT_EQ(reduced.failure, c.failure);
        // Success asks for a positive count, not an exact one, so the test does not depend on how
        // many colours the method picks; 0 and -1 are compared exactly.
        if (c.expectedCount > 0) {
            EXPECT_GT(reduced.count, 0);
        } else {
            EXPECT_EQ(reduced.count, c.expectedCount);
        }
        EXPECT_TRUE(TestHost().answers.empty());
    }
}
