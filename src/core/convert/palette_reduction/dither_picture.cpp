/*
 * Prepares the result and the palette lookup, then hands the picture to the ditherer of the chosen
 * method, which fills the result in place.
 */
#include "convert/palette_reduction/dither_picture.h"

#include "convert/palette_reduction/floyd_steinberg.h"
#include "convert/palette_reduction/ordered_dither.h"

DitheredPicture DitherOntoPalettes(const DitherPicture& picture, std::span<const uint32_t> palette,
                                   std::span<const PaletteRange> ranges,
                                   const DitherOptions& options, bool withTargets) {
    DitheredPicture out;
    if (picture.width <= 0 || picture.height <= 0) {
        return out;
    }
    out.entries.assign(size_t(picture.width) * size_t(picture.height), -1);
    // Without targets the vector stays empty, which makes AddTarget return at once.
    if (withTargets) {
        out.targets.assign(palette.size(), EntryTargets{});
    }
    PaletteLookup lookup(palette, ranges);
    // Inactive options still map the picture: DitherMethod::None reaches Floyd-Steinberg through
    // the default case, with strength 0.
    const double strength = options.Active() ? ClampedDitherStrength(options.strength) : 0.0;
    switch (options.method) {
        case DitherMethod::Ordered4:
            DitherOrdered(picture, lookup, ranges, strength, 4, out);
            break;
        case DitherMethod::Ordered8:
            DitherOrdered(picture, lookup, ranges, strength, 8, out);
            break;
        default:
            DitherFloydSteinberg(picture, lookup, ranges, strength, out);
            break;
    }
    return out;
}
