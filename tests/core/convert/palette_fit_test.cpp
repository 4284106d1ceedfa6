// The merges that fit an image's colours into one palette, against the plain search: each time
// the closest pair of a colour still to place and any other standing colour.
#include "convert/palette_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "convert/fit_report_text.h"

namespace {
using Colours = std::vector<uint32_t>;

// The binary searches need increasing order, and std::unique drops only neighbouring duplicates,
// so sorting has to come first.
Colours Sorted(Colours colours) {
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

// The plain search, one pair at a time over every standing colour.
std::vector<ColourMerge> PlainMerges(const Colours& colours, const PaletteRoom& room) {
    // Kept colours occupy the front of the list and can be merged into but never away. Image
    // colours that the palette already holds are left out, since they take up no room.
    Colours all = room.kept;
    for (uint32_t colour : colours) {
        if (!std::binary_search(room.kept.begin(), room.kept.end(), colour)) {
            all.push_back(colour);
        }
    }
    const size_t firstToPlace = room.kept.size();
    std::vector<bool> standing(all.size(), true);
    std::vector<int> into(all.size(), -1);
    // The number of merges needed, as each one frees a single place. Zero or less means everything
    // fits and the result is empty.
    int excess = static_cast<int>(all.size() - firstToPlace) - room.room;
    for (; excess > 0; --excess) {
        int from = -1, to = -1;
        int32_t closest = 0;
        for (size_t i = firstToPlace; i < all.size(); ++i) {
            for (size_t j = 0; j < all.size() && standing[i]; ++j) {
                if (j == i || !standing[j]) {
                    continue;
                }
                int32_t distance = ColourDistance(all[i], all[j]);
                // On equal distance the smaller colour is the one that goes. For one colour the
                // first partner found stays, so a kept colour beats an image colour. Among blues
                // 0, 1 and 2 the first merge is 0 into 1.
                if (from < 0 || distance < closest ||
                    (distance == closest && all[i] < all[static_cast<size_t>(from)])) {
                    from = static_cast<int>(i);
                    to = static_cast<int>(j);
                    closest = distance;
                }
            }
        }
        // No pair is left when a single colour stands and there are no kept ones. The merges found
        // so far are dropped, as they could not make the image fit.
        if (from < 0) {
            return {};
        }
        standing[static_cast<size_t>(from)] = false;
        into[static_cast<size_t>(from)] = to;
    }
    std::vector<ColourMerge> merges;
    for (size_t i = 0; i < all.size(); ++i) {
        int end = into[i];
        if (end < 0) {
            continue;
        }
        // A target may itself have been merged later, so the links are followed to a colour that
        // still stands. They cannot form a loop, because a colour is merged only into one standing
        // at that moment.
        while (into[static_cast<size_t>(end)] >= 0) {
            end = into[static_cast<size_t>(end)];
        }
        uint32_t target = all[static_cast<size_t>(end)];
        // The distance is measured again to the final target. If 0 went into 1 and then 1 into 2,
        // the first entry reports the distance from 0 to 2.
        merges.push_back({all[i], target, ColourDistance(all[i], target)});
    }
    // A stable sort keeps equal distances in the order of the list, which for a sorted image means
    // increasing colour.
    std::stable_sort(merges.begin(), merges.end(), [](const ColourMerge& a, const ColourMerge& b) {
        return a.distance < b.distance;
    });
    return merges;
}
}  // namespace

TEST(PaletteFit, MergesEqualThePlainClosestPairSearch) {
    // The fixed seed makes a failing round repeat with the same colours.
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        auto colour = [&random] {
            return static_cast<uint32_t>(random() % 32) << 16 |
                   static_cast<uint32_t>(random() % 32) << 8 | static_cast<uint32_t>(random() % 32);
        };
        Colours kept, image;
        const int keptCount = round % 3 == 0 ? 0 : static_cast<int>(random() % 20);
        for (int i = 0; i < keptCount; ++i) {
            kept.push_back(colour());
        }
        for (int i = 0; i < 30 + round; ++i) {
            // Some of the image's colours are in the palette already.
            image.push_back(i % 7 == 0 && !kept.empty() ? kept[i % kept.size()] : colour());
        }
        // Without kept colours one entry at least, so that the merges can always make room.
        PaletteRoom room{Sorted(kept), static_cast<int>(random() % 25) + (kept.empty() ? 1 : 0)};
        image = Sorted(image);
        std::vector<ColourMerge> merges = PaletteMerges(image, room);
        EXPECT_EQ(merges, PlainMerges(image, room)) << "round " << round;
        // Every colour merged lands on one that stays, and the rest fit the room.
        Colours placed;
        // Collects the colours that still need a place of their own: neither in the kept palette
        // nor merged away.
        for (uint32_t c : image) {
            if (!std::binary_search(room.kept.begin(), room.kept.end(), c) &&
                std::none_of(merges.begin(), merges.end(),
                             [c](const ColourMerge& m) { return m.from == c; })) {
                placed.push_back(c);
            }
        }
        EXPECT_LE(placed.size(), static_cast<size_t>(room.room)) << "round " << round;
        // This equivalence relies on a merge target being available in all rounds. Without one the
        // report still gives the count while the merge list is empty, as the last case of the next
        // test shows.
        EXPECT_EQ(PaletteFitReportText(image, room).empty(), merges.empty()) << "round " << round;
    }
}

TEST(PaletteFit, TheReportCountsWhatThePaletteDoesNotHold) {
    const Colours image = {0x000000, 0x000001, 0x000002, 0x1F0000};
    EXPECT_EQ(PaletteFitReportText(image, PaletteRoom{{}, 4}), "");
    // Blue 1 prints as 8 because channels are shown times 8, and as 0x0400 because blue sits in
    // bits 10 to 14 of the 15-bit value.
    EXPECT_EQ(PaletteFitReportText(image, PaletteRoom{{}, 3}),
              "The image has 4 colours, and the palette has room for 3.\n"
              "These merges would make them fit (closest first):\n"
              "- 0x0000 (0,0,0) into 0x0400 (0,0,8)\n");
    // The kept red takes no room, so three blues compete for one place. 0 goes into 1 and then 1
    // into 2, so both lines name 2 as their target, the nearer colour first.
    EXPECT_EQ(PaletteFitReportText(image, PaletteRoom{{0x1F0000}, 1}),
              "The image has 3 colours that the palette does not hold, and the palette has room "
              "for 1.\n"
              "These merges would make them fit (closest first):\n"
              "- 0x0400 (0,0,8) into 0x0800 (0,0,16)\n"
              "- 0x0000 (0,0,0) into 0x0800 (0,0,16)\n");
    // Nothing left to merge into: the count alone.
    EXPECT_EQ(PaletteFitReportText({0x000001}, PaletteRoom{{}, 0}),
              "The image has 1 colour, and the palette has room for 0.\n");
}
