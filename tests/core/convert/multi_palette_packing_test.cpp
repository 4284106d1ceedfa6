// Packing colour sets into banks without loss.
#include "convert/multi_palette_packing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
struct PackingCase {
    const char* what;
    int banks, perBank;
    std::vector<std::vector<uint32_t>> sets;  // each in increasing order
    bool fits;
};

// Every set within its bank's colours, no bank above its size.
void ExpectValid(const PackingCase& c, const ColourPacking& packing) {
    ASSERT_EQ(packing.bankOf.size(), c.sets.size()) << c.what;
    ASSERT_EQ(packing.colours.size(), static_cast<size_t>(c.banks)) << c.what;
    for (const std::vector<uint32_t>& bank : packing.colours) {
        EXPECT_LE(bank.size(), static_cast<size_t>(c.perBank)) << c.what;
    }
    for (size_t t = 0; t < c.sets.size(); ++t) {
        const std::vector<uint32_t>& bank = packing.colours[packing.bankOf[t]];
        EXPECT_TRUE(std::includes(bank.begin(), bank.end(), c.sets[t].begin(), c.sets[t].end()))
            << c.what << " set " << t;
    }
}
}  // namespace

TEST(ColourPacking, FindsPackingsWhereTheyExist) {
    const PackingCase cases[] = {
        {"disjoint sets, one bank each", 3, 4, {{1, 2}, {5, 6, 7}, {1, 3, 4}, {9}, {5, 8}}, true},
        {"shared colours let two sets share a bank", 2, 3, {{1, 2}, {3, 4}, {1, 3}, {2, 4}}, true},
        // Largest first, each where it grows a bank least, leaves {8, 10} out: the five-colour
        // set fills bank 0, {0,3,9} and {0,4,8} go to bank 1, {0,1,2} and {4,6} to bank 2. A
        // packing exists: {1,2,3,7,9}; {0,3,9} {0,1,2}; {4,6} {0,4,8} {8,10} {0,6}.
        {"overload and remove mends the greedy pass",
         3,
         5,
         {{0, 3, 9}, {4, 6}, {0, 4, 8}, {8, 10}, {1, 2, 3, 7, 9}, {0, 6}, {0, 1, 2}},
         true},
        // {1,2,3} fills a bank, and the other three sets need four colours together.
        {"no packing", 2, 3, {{1, 2, 3}, {1, 4}, {2, 5}, {4, 5}}, false},
        {"a set larger than a bank", 4, 3, {{1, 2, 3, 4}}, false},
        {"more colours than the banks hold", 2, 3, {{1, 2}, {3, 4}, {5, 6}, {7}}, false},
    };
    for (const PackingCase& c : cases) {
        std::vector<const std::vector<uint32_t>*> sets;
        for (const std::vector<uint32_t>& set : c.sets) {
            sets.push_back(&set);
        }
        ColourPacking packing;
        ASSERT_EQ(PackColourSets(sets, c.banks, c.perBank, packing), c.fits) << c.what;
        if (c.fits) {
            ExpectValid(c, packing);
        }
    }
}
