/*
 * Reads and writes one bit's name and listed flag in the editor's per-plane tables, making sure
 * the defaults are in place before each access and ignoring plane or bit numbers out of range.
 */
#include "editor/bits_page.h"

#include <cstdio>

#include "editor/bits_display.h"
#include "editor/editor.h"

namespace {
bool ValidBit(int plane, int bit) {
    return plane >= 0 && plane < MAX_PLANES && bit >= 0 && bit < BIT_COUNT;
}
}  // namespace

std::string BitLine(int plane, int bit) {
    const BitFields fields = BitFieldsOf(plane, bit);
    // Room for seven characters and the terminator; snprintf cuts anything longer.
    char number[8];
    std::snprintf(number, sizeof number, "%02i", bit);
    return std::string(number) + ": " + fields.name + " (" +
           (fields.listed ? "enabled" : "disabled") + ")";
}

BitFields BitFieldsOf(int plane, int bit) {
    if (!ValidBit(plane, bit)) {
        // An invalid pair reads as an empty name with the flag off.
        return {};
    }
    EnsureBitTables();
    const BitsState& bits = CurrentEditor().bits;
    return {bits.names[size_t(plane)][size_t(bit)], bits.listed[size_t(plane)][size_t(bit)] != 0};
}

void UpdateBitFields(int plane, int bit, const BitFields& fields) {
    if (!ValidBit(plane, bit)) {
        return;
    }
    EnsureBitTables();
    BitsState& bits = CurrentEditor().bits;
    bits.names[size_t(plane)][size_t(bit)] = fields.name.substr(0, BIT_NAME_MAX - 1);
    bits.listed[size_t(plane)][size_t(bit)] = fields.listed ? 1 : 0;
}
