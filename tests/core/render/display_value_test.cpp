/*
 * Runs MapDisplayValue through a table of condition lists, values and masks. The first condition
 * whose range holds the value supplies the result, and the mask applies when none does.
 */
#include "render/display_value.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MapDisplayValue, ConditionsReplaceRangesAndTheRestIsMasked) {
    // Both bounds are inclusive. With the last field false the result counts up from the third: 12
    // gives 100 + (12 - 10) = 102. With it true, the result stays 100.
    const std::vector<MapCondition> counting{{10, 13, 100, false}};
    const std::vector<MapCondition> fixed{{10, 13, 100, true}};
    const std::vector<MapCondition> overlapping{{-5, -1, 7, true}, {-3, 3, 50, false}};
    struct Case {
        const std::vector<MapCondition>* conditions;
        int32_t value;
        uint32_t mask;
        int32_t expected;
    };
    const Case cases[] = {
        {&counting, 12, 0xFFFFFFFF, 102},   {&counting, 10, 0xFFFFFFFF, 100},
        {&counting, 13, 0x0F, 103},  // a condition's result is not masked
        {&fixed, 12, 0xFFFFFFFF, 100},      {&counting, 14, 0xFFFFFFFF, 14},
        {&counting, 14, 0x0F, 14 & 0x0F},   {&counting, 0x1C05, 0x3FF, 0x1C05 & 0x3FF},
        {&overlapping, -2, 0xFFFFFFFF, 7},   // the first matching condition decides
        {&overlapping, 2, 0xFFFFFFFF, 55},   // 50 + (2 - -3)
        {&overlapping, -6, 0xFFFFFFFF, -6},  // signed bounds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapDisplayValue(c.value, *c.conditions, c.mask), c.expected) << c.value;
    }
    EXPECT_EQ(MapDisplayValue(12, {}, 0xFFFFFFFF), 12);
}
