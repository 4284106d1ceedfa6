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

// What the tables are built from, per channel red 0, green 1, blue 2: the lighting effects and
// the reduction to a number of shades, before or after them.
struct ColourEffects {
    double gamma[3] = {1.0, 1.0, 1.0};  // stored as 1 / gamma
    double add[3] = {0.0, 0.0, 0.0};
    double alpha[3] = {0.0, 0.0, 0.0};  // blend towards white
    int32_t shades = 255;               // stored as shades - 1
    bool shadesBefore = false;
};
// convert.gamma, convert.add, convert.alpha, convert.shades and convert.shadesBefore as they
// stand.
ColourEffects ColourEffectsOfSettings();

// Rebuilds the three tables with `effects` for the channel precision of `channels` (red, green
// and blue bits; a count outside 1..8 is taken as the nearest of those).
void BuildColourTablesFor(const ChannelFormat& channels, const ColourEffects& effects);

// Rebuilds the tables from the settings (ColourEffectsOfSettings) for the current colour mode,
// as the window's pictures show colours; does nothing while the current colour mode index is
// not one of the current platform's modes.
void BuildColourTables();

// Start-up state: the tables built for the current colour mode (the defaults at 5 bits per
// channel, i >> 3, when no valid mode is current). Runs after the platforms are started.
void ResetColourTables();

// A colour word 0xAARRGGBB through the tables (alpha kept), then through the colour mode's hook
// when it has one.
inline uint32_t ConvertColour(uint32_t word, ColourHook hook) {
    uint32_t converted =
        (word & 0xFF000000u) | (uint32_t(ColourTables.red[(word >> 16) & 0xFF]) << 16) |
        (uint32_t(ColourTables.green[(word >> 8) & 0xFF]) << 8) | ColourTables.blue[word & 0xFF];
    return hook != nullptr ? hook(converted) : converted;
}
