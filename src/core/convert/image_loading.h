// Loading an image file as the source of a conversion: the decoded pixels at the image's full size
// whatever the preview memory limit, with the file's palette and the colour mode's transparency.
// The decoded pixels become the returned image's: one full-size copy of the picture is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/settings.h"
#include "convert/source_image.h"
#include "formats/platform.h"

// Reads and decodes the image at path for a conversion in `mode`.
//
// In a mode with a transparent colour (the GBA's 4-, 8- and 15-bit modes) a pixel whose colour is
// maskColour (convert.maskColor) or whose alpha is below 128 becomes the word 0, and every other
// pixel becomes opaque. In a mode without one (the 32-bit mode) pixels keep the alpha the file
// gave them. The palette's used entries are counted on the file's own colours.
//
// The image must fit `limits` (the conversion's: image_limits.h): the declared size is judged
// before anything is allocated for the pixels. Nothing when the file cannot be read, is not an
// image this program decodes, is damaged, is beyond the limits or memory ran out; the callers say
// so (report, when given, says why and gives the declared size).
std::optional<SourceImage> LoadSourceImage(const std::string& path, const ColourMode& mode,
                                           Rgb8 maskColour, const DecodeLimits& limits,
                                           DecodeReport* report = nullptr);

// 1 + the highest palette index that some pixel uses (a pixel uses the first entry whose red,
// green and blue equal its own; alpha is ignored), or 0 when none does.
int32_t CountUsedPaletteEntries(const PixelView& pixels, const std::vector<uint32_t>& palette);
// The transparency rule of LoadSourceImage, applied to every pixel.
void ApplyTransparency(std::vector<uint32_t>& pixels, bool maskColourSupported, Rgb8 maskColour);
