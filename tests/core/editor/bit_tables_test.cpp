/*
 * Checks the tables that name and list the bits of a map value, and the functions built on them.
 * BitsWindowBoxes turns a plane's names and listed flags into a column of boxes, from which the
 * window height follows. ApplyBitToBlock then sets or clears one bit across a block of values, and
 * the hex functions convert a pattern to and from typed text. SetUpBitTables has to run before the
 * default tables are read.
 */
#include "editor/bit_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/bit_names.h"
#include "editor/editor.h"
#include "editor/hex_pattern.h"

TEST(BitTables, DefaultsNameAndListTheTextMapAttributeBits) {
    SetUpBitTables();
    const BitNames& names = CurrentEditor().bits.names[3];
    const BitFlags& listed = CurrentEditor().bits.listed[3];
    std::vector<BitBox> boxes = BitsWindowBoxes(names, listed);
    // From bit 31 down: the palette bits first, the mirrors last.
    const char* captions[] = {"Palette (MSB)", "Palette",         "Palette",
                              "Palette (LSB)", "Vertical mirror", "Horizontal mirror"};
    ASSERT_EQ(boxes.size(), 6u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].bit, 15 - static_cast<int32_t>(i));
        EXPECT_EQ(boxes[i].caption, captions[i]);
        EXPECT_EQ(boxes[i].x, 10);
        // Boxes are 16 pixels high below a margin of 5: the sixth starts at 85 and ends at 101,
        // which is also the client height.
        EXPECT_EQ(boxes[i].y, 5 + 16 * static_cast<int32_t>(i));
        EXPECT_EQ(boxes[i].width, 120);
        EXPECT_EQ(boxes[i].height, 16);
    }
    EXPECT_EQ(BitsWindowClientHeight(boxes), 6 * 16 + 5);
    // Bits 9 and 16 border the listed range 10 to 15; 0 and 31 are the ends of the table.
    for (int32_t bit : {0, 9, 16, 31}) {
        EXPECT_EQ(names[bit], "");
        EXPECT_EQ(listed[bit], 0);
    }
}

TEST(BitTables, APlaneWithNoListedBitGivesAnEmptyWindowFivePixelsHigh) {
    SetUpBitTables();
    // These are copies, so the changes below leave the editor's own tables alone.
    BitNames names = CurrentEditor().bits.names[0];
    BitFlags listed = CurrentEditor().bits.listed[0];
    for (int32_t bit = 10; bit <= 15; ++bit) {
        listed[bit] = 0;
    }
    std::vector<BitBox> boxes = BitsWindowBoxes(names, listed);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(BitsWindowClientHeight(boxes), 5);
    // Box positions depend on the listed order, not on the bit number: bit 0 alone sits at the
    // top.
    listed[0] = 1;
    names[0] = "Solid";
    boxes = BitsWindowBoxes(names, listed);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Solid");
    EXPECT_EQ(boxes[0].y, 5);
}

TEST(BitTables, ABitClickLeavesZeroAndInvisibleValuesAlone) {
    // A 3 x 2 clipboard holding a 0 and a 0xFFFF, in rows of stride 4.
    std::vector<uint32_t> values = {1, 0, 0x402, 7, 0xFFFF, 3, 4, 7};
    // The block points into the vector, so changes show there. The fourth value of each row is
    // padding outside the width of 3 and must stay 7.
    ValueBlock block{values.data(), 3, 2, 4};
    ApplyBitToBlock(block, true, 1u << 10, 0xFFFF, true);
    EXPECT_EQ(values, (std::vector<uint32_t>{0x401, 0, 0x402, 7, 0xFFFF, 0x403, 0x404, 7}));
    ApplyBitToBlock(block, false, 1u << 10, 0xFFFF, true);
    // Clearing is not an undo: 0x402 had the bit before the first call and now becomes 2. 0xFFFF
    // keeps the bit because it is skipped altogether.
    EXPECT_EQ(values, (std::vector<uint32_t>{1, 0, 2, 7, 0xFFFF, 3, 4, 7}));
    // Without the zero mask a 0 takes the bit too.
    ApplyBitToBlock(block, true, 1u << 10, 0xFFFF, false);
    EXPECT_EQ(values[1], 0x400u);
}

// Map types 0, 1 and 2 keep 8, 16 and 32 bits, so "12345" becomes 0x2345 in type 1. Reading stops
// at the first character that is not a hex digit: "7g1" gives 7, "0x12" gives 0, and a leading
// space is not skipped.
TEST(HexPattern, TheLeadingHexDigitsAreReadAndMaskedByTheMapType) {
    struct Case {
        const char* text;
        int32_t mapType;
        uint32_t pattern;
    } cases[] = {
        {"1ff", 0, 0xFF},     {"1ff", 1, 0x1FF},     {"ABcd", 1, 0xABCD},
        {"12345", 1, 0x2345}, {"12345", 2, 0x12345}, {"deadbeef", 2, 0xDEADBEEF},
        {"7g1", 2, 0x7},      {"0x12", 2, 0},        {"", 1, 0},
        {" 5", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PatternFromHexText(c.text, c.mapType), c.pattern) << c.text << " " << c.mapType;
    }
    EXPECT_EQ(HexPatternText(0xABC), "abc");
    EXPECT_EQ(HexPatternText(0), "0");
}
