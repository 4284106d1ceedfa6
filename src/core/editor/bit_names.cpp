/*
 * Supplies the starting caption and listed flag of each bit number and writes them into every
 * plane's tables. Bits 10 to 15 get a caption and are listed; the others get an empty name and
 * flag 0.
 */
#include "editor/bit_names.h"

#include "editor/editor.h"

std::string DefaultBitName(int bit) {
    switch (bit) {
        case 10:
            return "Horizontal mirror";
        case 11:
            return "Vertical mirror";
        case 12:
            return "Palette (LSB)";
        case 13:
        case 14:
            return "Palette";
        case 15:
            return "Palette (MSB)";
        default:
            return {};
    }
}

bool DefaultBitListed(int bit) {
    return bit >= 10 && bit <= 15;
}

void SetUpBitTables() {
    BitsState& bits = CurrentEditor().bits;
    for (int plane = 0; plane < MAX_PLANES; ++plane) {
        for (int bit = 0; bit < BIT_COUNT; ++bit) {
            bits.names[size_t(plane)][size_t(bit)] = DefaultBitName(bit);
            bits.listed[size_t(plane)][size_t(bit)] = DefaultBitListed(bit) ? 1 : 0;
        }
    }
    // EnsureBitTables tests this flag, so it fills the tables only once.
    bits.setUp = true;
}
