/*
 * Lays out check boxes for the listed bits and sets or clears a mask in a block of values, in
 * place. It works only on what the caller passes in.
 */
#include "editor/bit_tables.h"

std::vector<BitBox> BitsWindowBoxes(const BitNames& names, const BitFlags& listed) {
    std::vector<BitBox> boxes;
    for (int32_t bit = kValueBits - 1; bit >= 0; --bit) {
        if (listed[bit] != 0) {
            // The position counts the boxes already made, not the bit number, so unlisted bits
            // leave no gap: with only bits 15 and 10 listed, y is 5 and 21.
            int32_t y = 5 + 16 * static_cast<int32_t>(boxes.size());
            boxes.push_back(BitBox{bit, names[bit], 10, y, 120, 16});
        }
    }
    return boxes;
}

int32_t BitsWindowClientHeight(const std::vector<BitBox>& boxes) {
    return 16 * static_cast<int32_t>(boxes.size()) + 5;
}

uint32_t WithBit(uint32_t value, bool set, uint32_t mask) {
    return set ? (value | mask) : (value & ~mask);
}

void ApplyBitToBlock(const ValueBlock& block, bool set, uint32_t mask, uint32_t invisibleBlock,
                     bool zeroMask) {
    for (int32_t y = 0; y < block.height; ++y) {
        uint32_t* row = block.values + static_cast<size_t>(y) * static_cast<size_t>(block.stride);
        for (int32_t x = 0; x < block.width; ++x) {
            if (!IsTransparentValue(row[x], invisibleBlock, zeroMask)) {
                row[x] = WithBit(row[x], set, mask);
            }
        }
    }
}
