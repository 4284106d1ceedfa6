// Dithering a picture onto palettes that are already built: every opaque pixel takes an entry of
// its own palette (the one palette of the picture, or the 16-colour bank of its tile), and the
// error (Floyd-Steinberg) or the threshold pattern (ordered) runs over the whole picture, across
// tile borders. A pixel whose colour is an entry of its palette keeps that entry and passes no
// error on, so an area of one palette colour stays that colour and an image whose colours fit
// stays exact.
//
// Colours are converted colours (0xAARRGGBB with channels in the target's precision, 0..31 on the
// GBA), so the picture is dithered in the console's own colour space.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/palette_reduction/dither_options.h"
#include "convert/palette_reduction/palette_lookup.h"

struct DitherPicture {
    const uint32_t* colours = nullptr;  // rows top-down, `stride` apart; alpha 0: left alone
    const uint8_t* rangeOf = nullptr;   // per pixel (same layout) its palette; null: palette 0
    int32_t width = 0, height = 0;
    size_t stride = 0;
};

// What every pixel of a palette's entry aimed at, summed: with Floyd-Steinberg the pixel's colour
// plus the error it received, in sixteenths of a level; with ordered dithering the pixel's
// colour. The mean of them is where the entry serves its pixels best.
struct EntryTargets {
    int64_t pixels = 0;
    int64_t red = 0, green = 0, blue = 0;  // sixteenths of a level
};

struct DitheredPicture {
    std::vector<int32_t> entries;  // per pixel (width x height, rows top-down), -1 when left alone
    std::vector<EntryTargets> targets;  // per palette entry, when asked for
};

// Dithers `picture` onto `ranges` of `palette` (ranges[rangeOf[pixel]] for each pixel). With
// `withTargets` the result also holds each entry's targets. May throw std::bad_alloc.
DitheredPicture DitherOntoPalettes(const DitherPicture& picture, std::span<const uint32_t> palette,
                                   std::span<const PaletteRange> ranges,
                                   const DitherOptions& options, bool withTargets = false);
