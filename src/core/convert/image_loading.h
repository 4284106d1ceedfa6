// Loading an image file into the conversion source. The decoded file goes into the destination
// (always PreviewBitmap) at the image's full size whatever the preview memory limit, together
// with the file's palette and with transparency applied. Only one full-size copy of the picture
// is kept: the destination's, or with the halftone method LoadedImage's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/image_codecs/image_codecs.h"

class WorkBitmap;

// The palette of the last loaded file, 0xAARRGGBB entries in file order; empty for files stored
// without a palette.
extern std::vector<uint32_t> SourcePalette;
// How many leading SourcePalette entries the image uses: 1 + the highest index that a pixel's
// colour (red, green, blue; the first matching entry counts) reaches, 0 when none.
extern int32_t SourcePaletteUsed;

// Reads, decodes and installs the image at path; width and height receive its size.
//
// Transparency follows the current colour mode. In a mode with a transparent colour (the GBA's
// 4-, 8- and 15-bit modes) a pixel whose colour is the mask colour (convert.maskColor) or whose
// alpha is below 128 becomes the word 0, and every other pixel becomes opaque. In a mode without
// one (the 32-bit mode) pixels keep the alpha the file gave them. With the halftone method and a
// mode that has a palette the destination is left empty and LoadedImage holds the picture, which
// the method reads itself; otherwise LoadedImage is released.
//
// The image must fit the conversion's limits (image_limits.h): the declared size is judged
// before anything is allocated for the pixels. Fails silently (the callers report; report, when
// given, says why and gives the declared size) when the file cannot be read, is not an image
// this program decodes, is damaged, is beyond the limits or memory ran out; the destination is
// then unchanged.
bool LoadImageFile(WorkBitmap& destination, const std::string& path, int32_t& width,
                   int32_t& height, DecodeReport* report = nullptr);

// 1 + the highest palette index that some pixel of the bitmap uses (a pixel uses the first entry
// whose red, green and blue equal its own; alpha is ignored), or 0 when none does.
int32_t CountUsedPaletteEntries(const WorkBitmap& bitmap, const std::vector<uint32_t>& palette);
// The transparency rule of LoadImageFile, applied to every pixel of the bitmap.
void ApplyTransparency(WorkBitmap& bitmap, bool maskColourSupported);

void ResetImageLoading();
