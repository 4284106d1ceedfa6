// What every palette reduction method works on: the source image (the drawing target and the
// decoded file), the colour mode's rules, the index buffer it fills and the working palette.
//
// Colours are 32-bit words 0xAARRGGBB (bytes blue, green, red, alpha in memory). Converted
// colours have been through the colour tables and the mode's hook, so their channels are in the
// target's precision (0..31 on the GBA). Alpha 0 marks a transparent pixel, which is never
// converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "convert/image_codecs/image_codecs.h"
#include "convert/palette_reduction/dither_options.h"
#include "convert/palette_reduction/reduction_settings.h"
#include "convert/source_image.h"
#include "formats/platform.h"

// Pixel (x, y) of a view (image_codecs.h: rows top-down from `top`, rowStep apart), or 0 outside
// its width x height.
inline uint32_t PixelAt(const PixelView& view, int32_t x, int32_t y) {
    if (view.top == nullptr || x < 0 || y < 0 || x >= view.width || y >= view.height) {
        return 0;
    }
    return view.Row(y)[x];
}

// The loaded source image.
struct ReductionSource {
    PixelView target;  // the pixels every method reads
    PixelView loaded;  // the pixels the halftone and optimal methods read (the same image)
    // The decoder's palette and how many leading entries the image uses.
    std::span<const uint32_t> palette;
    int32_t paletteUsed = 0;
};

// The colour mode's rules that palette reduction follows.
struct ReductionRules {
    bool reservesColourZero = false;  // indexes are written + 1; entry 0 is the zero colour
    bool bankAligned = false;         // new colours start a 16-colour bank of their own
    ColourHook hook = nullptr;
};
ReductionRules RulesOf(const ColourMode& mode);

// A conversion's source image as the methods read it.
ReductionSource SourceOf(const SourceImage& image);

// Why a method gave no colours when it did not run out of memory: it said why in a message, or the
// person cancelled its question.
enum class ReductionStop { None, Said, Cancelled };

struct ReductionJob {
    // One index per destination pixel, rows top-down; at least destWidth x destHeight entries.
    std::span<uint32_t> indexes;
    // The working palette: at least 256 entries, and more than the limit a method is given.
    // Entries 0..F-1 may hold fixed colours of an existing palette.
    std::span<uint32_t> palette;
    int32_t sourceWidth = 0, sourceHeight = 0;
    // The destination area; 0 x 0 (unset) becomes the source size when a method runs. Pixels
    // outside the source take the method's fill index.
    int32_t destWidth = 0, destHeight = 0;
    ReductionRules rules;
    ReductionSource source;
    // How the pixels are mapped onto the palette once it is built (tile_conversion_palette.h):
    // the nearest entry, or dithered.
    DitherOptions dither;
    ReductionSettings settings;
    // Set by a method that stops after a message or a cancelled question.
    ReductionStop stop = ReductionStop::None;
};

// A job on a conversion's source image (its whole size) with the rules of `mode`.
ReductionJob ReductionJobFor(const SourceImage& image, const ColourMode& mode,
                             std::span<uint32_t> indexes, std::span<uint32_t> palette,
                             int32_t destWidth = 0, int32_t destHeight = 0);

// Sets an unset destination size to the source size. Returns false when the buffers cannot hold
// the destination or the working palette has fewer than `paletteEntries` entries.
bool PrepareDestination(ReductionJob& job, size_t paletteEntries);

// (B1 - B2)^2 + (G1 - G2)^2 + (R1 - R2)^2, plus 1 when the alphas differ.
inline int32_t ColourDistance(uint32_t a, uint32_t b) {
    int32_t db = int32_t(a & 0xFF) - int32_t(b & 0xFF);
    int32_t dg = int32_t((a >> 8) & 0xFF) - int32_t((b >> 8) & 0xFF);
    int32_t dr = int32_t((a >> 16) & 0xFF) - int32_t((b >> 16) & 0xFF);
    return db * db + dg * dg + dr * dr + ((a ^ b) >> 24 != 0 ? 1 : 0);
}

inline bool IsTransparent(uint32_t word) {
    return (word >> 24) == 0;
}
