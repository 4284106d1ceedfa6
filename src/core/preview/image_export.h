// Taking the preview picture out of the program: saving PreviewBitmap as an image file chosen
// by its extension, and the picture handed to the clipboard. In both, the parts shown in the
// background colour get the mask colour (convert.maskColor) so that the picture converts back
// with its transparency.
//
// Colours here are pixel words 0xAARRGGBB, as the preview was drawn with them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "convert/image_codecs/image_codecs.h"
#include "preview/element_preview.h"

struct ImageEncoder {
    const char* extension;  // lower case, compared exactly
    const char* mimeType;
    ImageFormat format;
};

// The encoder for the text after the path's last ".", or none: "png", "jpg", "jpeg", "bmp",
// "gif", "tif", "tiff" (so "picture.PNG" has none).
const ImageEncoder* EncoderForPath(const std::string& path);

// Writes PreviewBitmap whole, opaque, to path with the encoder of its extension; with none,
// ".bmp" is appended to the name and the BMP encoder used. A GIF of more than 256 colours gets
// an octree palette of 256. Returns the path written, or nothing when encoding or writing failed:
// then the old file, if any, is left as it was and the box "Unable to save the file %s." (title
// "Error") says why.
std::optional<std::string> SaveImageFile(const std::string& path);

// In the drawing target, every pixel inside the rectangle (and the target) whose red, green and
// blue equal those of `from` becomes `to`, the whole 32-bit word.
void ReplaceColour(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t from, uint32_t to);

// Before copying or exporting: when the preview was shrunk by the memory limit (shortfall bytes
// not 0), asks whether to go on with an incomplete picture. False when the person cancels.
bool ConfirmIncompletePreview(uint64_t shortfall);

// The "Export (image)" command after the memory check: asks for a file name with the save
// dialog ("Image files (.bmp, .png, .jpg, .gif, .tif)"), then saves the preview with the
// background shown in the mask colour; the preview is restored in any case.
void ExportPreview(uint32_t background);

// The "Copy preview" picture: the preview with the background in the mask colour (alpha 0),
// top-down. The preview is restored afterwards.
DecodedImage PreviewClipboardPicture(uint32_t background);

// The two commands on the picture the element panel shows: the memory check with the shortfall
// kept when the picture was built (BuildElementPicture), then the export or the clipboard
// picture. Nothing when the person cancels the check or there is no picture.
void ExportShownPicture(const ElementPicture& picture, uint32_t background);
std::optional<DecodedImage> CopyShownPicture(const ElementPicture& picture, uint32_t background);

// What the status banner says when "Copy preview" (exporting false) or "Export (image)" is asked
// while no picture is shown (a category, a folder, a list or nothing selected); empty when a
// picture is shown.
std::string NoPictureText(const ElementPicture& picture, bool exporting);
