// Loading an image file into the conversion source. The decoded file goes into LoadedImage and
// is copied into the destination (always PreviewBitmap), both at the image's full size whatever
// the preview memory limit, together with the file's palette and with transparency applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// mode that has a palette the destination is left empty: the method reads LoadedImage itself.
//
// Fails silently (the callers report) when the file cannot be read, is not an image this
// program decodes, is damaged, or needs more memory than the machine has; the destination is
// then unchanged.
bool LoadImageFile(WorkBitmap& destination, const std::string& path, int32_t& width,
                   int32_t& height);

// The last step of LoadImageFile, for a LoadedImage made otherwise (image_set.h): the
// destination, already of LoadedImage's size, takes its pixels (left empty for the halftone
// method, which reads LoadedImage itself) and becomes the drawing target.
void ShowLoadedImageIn(WorkBitmap& destination);

// 1 + the highest palette index that some pixel of the bitmap uses (a pixel uses the first entry
// whose red, green and blue equal its own; alpha is ignored), or 0 when none does.
int32_t CountUsedPaletteEntries(const WorkBitmap& bitmap, const std::vector<uint32_t>& palette);
// The transparency rule of LoadImageFile, applied to every pixel of the bitmap.
void ApplyTransparency(WorkBitmap& bitmap, bool maskColourSupported);

void ResetImageLoading();
