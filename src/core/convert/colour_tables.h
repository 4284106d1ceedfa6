// The colour tables: three per-channel lookups that every converter applies to a source colour
// before comparing, counting or storing it. They carry the lighting effects (gamma, addition,
// towards white), the reduction to a number of shades and the cut from 8 bits to the precision
// of the target's channels, so converted colours hold target-precision values (0..31 for a 5-bit
// channel), not 8-bit values.
#pragma once

#include <cstdint>

#include "formats/platform.h"

struct ColourTableState {
    uint8_t red[256] = {};
    uint8_t green[256] = {};
    uint8_t blue[256] = {};
    // 255 / (2^bits - 1) per channel, red, green, blue: what an 8-bit colour is divided by to
    // show it in the target's precision.
    int factor[3] = {8, 8, 8};
};

extern ColourTableState ColourTables;
extern uint8_t (&RedTable)[256];
extern uint8_t (&GreenTable)[256];
extern uint8_t (&BlueTable)[256];

// Rebuilds the three tables from Settings.convert for the channel precision of `channels` (red,
// green and blue bits; a count outside 1..8 is taken as the nearest of those).
void BuildColourTablesFor(const ChannelFormat& channels);

// Rebuilds the tables for the current colour mode; does nothing while the current colour mode
// index is not one of the current platform's modes.
void BuildColourTables();

// Start-up state: the tables built for the current colour mode (the defaults at 5 bits per
// channel, i >> 3, when no valid mode is current). Runs after the platforms are started.
void ResetColourTables();

// A colour word 0xAARRGGBB through the tables (alpha kept), then through the colour mode's hook
// when it has one.
inline uint32_t ConvertColour(uint32_t word, ColourHook hook) {
    uint32_t converted = (word & 0xFF000000u) | (uint32_t(RedTable[(word >> 16) & 0xFF]) << 16) |
                         (uint32_t(GreenTable[(word >> 8) & 0xFF]) << 8) | BlueTable[word & 0xFF];
    return hook != nullptr ? hook(converted) : converted;
}
