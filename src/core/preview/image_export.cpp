/*
 * Saves the picture in PreviewBitmap as an image file or hands it out as pixels for the clipboard.
 * Encoding and writing are separate steps: EncodePreview gives the target name with its bytes or
 * the reason for failing, and WriteEncodedImage reports or writes that. For an export or a copy
 * the background is swapped for the mask colour while the pixels are read and swapped back before
 * any file is written. The functions that take an ElementPicture first check that there is one and
 * ask about a picture cut short by the memory limit.
 */
#include "preview/image_export.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "base/file_io.h"
#include "base/host.h"
#include "base/settings.h"
#include "convert/palette_reduction/octree_palette.h"
#include "drawing/work_bitmap.h"
#include "project/project_file.h"

namespace {
const ImageEncoder ENCODERS[] = {
    {"png", "image/png", ImageFormat::Png},    {"jpg", "image/jpeg", ImageFormat::Jpeg},
    {"jpeg", "image/jpeg", ImageFormat::Jpeg}, {"bmp", "image/bmp", ImageFormat::Bmp},
    {"gif", "image/gif", ImageFormat::Gif},    {"tif", "image/tiff", ImageFormat::Tiff},
    {"tiff", "image/tiff", ImageFormat::Tiff},
};
// Refers to the "bmp" row by its position, so a row added or moved ahead of it means this index
// must change too.
const ImageEncoder& BMP_ENCODER = ENCODERS[3];

// The GIF palette: the picture's own colours when there are at most 256, else an octree of 256.
std::vector<uint32_t> GifPalette(const PixelView& picture) {
    if (std::optional<std::vector<uint32_t>> exact = CollectColours(picture, 256)) {
        return *exact;
    }
    OctreeQuantizer tree(256, 8);
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint32_t* row = picture.Row(y);
        for (int32_t x = 0; x < picture.width; ++x) {
            // Takes red, green and blue out of the 0xAARRGGBB word. Alpha plays no part in the
            // octree.
            tree.AddColour(static_cast<uint8_t>(row[x] >> 16), static_cast<uint8_t>(row[x] >> 8),
                           static_cast<uint8_t>(row[x]));
        }
    }
    return tree.Palette();
}

std::optional<std::string> Encode(ImageFormat format, const PixelView& picture) {
    switch (format) {
        case ImageFormat::Png:
            return EncodePng(picture, false);
        case ImageFormat::Jpeg:
            return EncodeJpeg(picture);
        case ImageFormat::Gif:
            return EncodeGif(picture, GifPalette(picture), false);
        case ImageFormat::Tiff:
            return EncodeTiff(picture, false);
        case ImageFormat::Bmp:
        case ImageFormat::Unknown:
            // Leaves the switch for the BMP encoder below. As there is no default case, a format
            // added to the enum without a case of its own would be written as BMP too.
            break;
    }
    return EncodeBmp(picture, false);
}

// The preview encoded for its file: the name written (".bmp" added when the extension names no
// encoder) and the bytes, or nothing when the encoder failed (error ENOMEM when memory ran out;
// libraryProblem when the encoder's library is not installed).
struct EncodedImage {
    std::string target;
    std::optional<std::string> bytes;
    int error = 0;
    std::string libraryProblem;
};

// Nothing when there is no preview to export.
std::optional<EncodedImage> EncodePreview(const std::string& path) {
    PixelView picture = ViewOf(PreviewBitmap);
    // A null top means that the preview has no pixels, which callers see as an empty optional and
    // not as a failed encoding.
    if (picture.top == nullptr) {
        return std::nullopt;
    }
    EncodedImage image{path, std::nullopt, 0, {}};
    const ImageEncoder* encoder = EncoderForPath(path);
    if (encoder == nullptr) {
        // The extension is added, not replaced: "map.xyz" becomes "map.xyz.bmp", so the name still
        // shows what was typed.
        image.target += ".bmp";
        encoder = &BMP_ENCODER;
    }
    try {
        image.bytes = Encode(encoder->format, picture);
        if (!image.bytes) {
            // Asked only after the encoder returned nothing. When memory runs out instead, the
            // catch below sets error, and this text stays empty.
            image.libraryProblem = ImageLibraryProblem(encoder->format);
        }
    } catch (const std::bad_alloc&) {
        image.error = ENOMEM;
    }
    return image;
}

// An export that did not happen says so, like every other save: the person would otherwise
// look for a picture that was never written.
std::optional<std::string> WriteEncodedImage(const EncodedImage& image) {
    // The library case comes first because it can name a remedy. Every other missing result goes
    // to the general save failure with its error number.
    if (!image.bytes && !image.libraryProblem.empty()) {
        ShowMessageBox("Error",
                       "Unable to save the file " + image.target + ": " + image.libraryProblem +
                           ". Install the package that provides it.",
                       MsgButtons::Ok, MsgIcon::Error);
        return std::nullopt;
    }
    if (!image.bytes) {
        ShowSaveFailure(image.target, image.error);
        return std::nullopt;
    }
    if (!WriteFileSafely(image.target, *image.bytes)) {
        return std::nullopt;
    }
    // Returns the name really written, which can differ from the one asked for by the added
    // ".bmp".
    return image.target;
}

// Runs work with the preview selected and its background shown in the mask colour.
template <typename Work>
void WithBackgroundMasked(uint32_t background, Work work) {
    // ReplaceColour paints on the DrawTarget, so the preview has to be selected before its size
    // and pixels are used.
    PreviewBitmap.Select();
    int32_t w = PreviewBitmap.width, h = PreviewBitmap.height;
    uint32_t mask = Settings.convert.maskColor.Word();
    ReplaceColour(0, 0, w, h, background, mask);
    // The work must not throw, or the second replacement would be skipped and the preview left in
    // the mask colour. EncodePreview catches bad_alloc around the encoding, and
    // PreviewClipboardPicture does so around its copying.
    work();
    ReplaceColour(0, 0, w, h, mask, background);
}
}  // namespace

const ImageEncoder* EncoderForPath(const std::string& path) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    std::string extension = path.substr(dot + 1);
    for (const ImageEncoder& encoder : ENCODERS) {
        // Compared exactly, in lower case as the table has it. Any other spelling counts as an
        // unknown extension.
        if (extension == encoder.extension) {
            return &encoder;
        }
    }
    return nullptr;
}

// Writes the preview as it stands, without the swap to the mask colour that ExportPreview makes.
// Returns nothing both when there is no preview and when the save failed.
std::optional<std::string> SaveImageFile(const std::string& path) {
    const std::optional<EncodedImage> image = EncodePreview(path);
    return image ? WriteEncodedImage(*image) : std::nullopt;
}

void ReplaceColour(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t from, uint32_t to) {
    // Pixels are handled as 32-bit words below, so a target of another depth, or none at all, is
    // left untouched.
    if (DrawTarget.pixels == nullptr || DrawTarget.bitmap == nullptr ||
        DrawTarget.bitmap->bitsPerPixel != 32) {
        return;
    }
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    // Added in 64 bits so that x + w cannot overflow, then clipped: x = -5 with w = 20 covers
    // columns 0 to 14. A negative width or height counts as 0 and changes nothing.
    int64_t x1 = std::min<int64_t>(int64_t{x} + std::max(w, 0), DrawTarget.width);
    int64_t y1 = std::min<int64_t>(int64_t{y} + std::max(h, 0), DrawTarget.height);
    uint32_t key = from & 0x00FFFFFF;
    for (int64_t row = y0; row < y1; ++row) {
        uint32_t* pixels = DrawTarget.Row(static_cast<int32_t>(row));
        for (int64_t col = x0; col < x1; ++col) {
            // Alpha is ignored when comparing, but the replacement is stored whole, so the pixel
            // takes the alpha byte of the new colour.
            if ((pixels[col] & 0x00FFFFFF) == key) {
                pixels[col] = to;
            }
        }
    }
}

bool ConfirmIncompletePreview(uint64_t shortfall) {
    if (shortfall == 0) {
        return true;
    }
    std::string text =
        "The image can't be saved completely because the allocated memory is insufficient. "
        "Please increase the maximum memory for previews in the general options (at least " +
        std::to_string((shortfall >> 20) + 1) + " MB are required).";
    // Only an explicit Cancel stops the action; any other answer goes on with the incomplete
    // picture.
    return ShowMessageBox("Warning", text, MsgButtons::OkCancel, MsgIcon::Warning) !=
           MsgAnswer::Cancel;
}

void ExportPreview(uint32_t background) {
    std::optional<std::string> path =
        ShowSaveDialog({{"Image files (.bmp, .png, .jpg, .gif, .tif)",
                         "*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff"}});
    if (!path || path->empty()) {
        return;
    }
    // Encoded while the background shows the mask colour, written (and any failure shown)
    // once the preview is restored.
    std::optional<EncodedImage> image;
    WithBackgroundMasked(background, [&] { image = EncodePreview(*path); });
    // Empty when the preview had no pixels, in which case nothing is written and no message
    // appears.
    if (image) {
        WriteEncodedImage(*image);
    }
}

DecodedImage PreviewClipboardPicture(uint32_t background) {
    DecodedImage picture;
    WithBackgroundMasked(background, [&picture] {
        PixelView view = ViewOf(PreviewBitmap);
        try {
            picture.pixels.reserve(static_cast<size_t>(view.width) * view.height);
            for (int32_t y = 0; y < view.height; ++y) {
                // Copied row by row through Row, so the result is packed from the top row down
                // whatever way the bitmap stores its rows.
                picture.pixels.insert(picture.pixels.end(), view.Row(y), view.Row(y) + view.width);
            }
            // The size is set only after all rows are in, and the catch below clears the whole
            // result, so a partial copy is never returned.
            picture.width = view.width;
            picture.height = view.height;
        } catch (const std::bad_alloc&) {
            picture = DecodedImage{};
        }
    });
    return picture;
}

void ExportShownPicture(const ElementPicture& picture, uint32_t background) {
    // The kind is tested first, so no question about memory appears when there is nothing to
    // export.
    if (picture.kind != PREVIEW_NONE && ConfirmIncompletePreview(picture.shortfall)) {
        ExportPreview(background);
    }
}

// Nothing means that there was no picture or that the person cancelled. A picture returned without
// pixels means that the copy itself failed, for instance for lack of memory.
std::optional<DecodedImage> CopyShownPicture(const ElementPicture& picture, uint32_t background) {
    if (picture.kind == PREVIEW_NONE || !ConfirmIncompletePreview(picture.shortfall)) {
        return std::nullopt;
    }
    return PreviewClipboardPicture(background);
}

// An empty text means that a picture is shown and no message is needed.
std::string NoPictureText(const ElementPicture& picture, bool exporting) {
    if (picture.kind != PREVIEW_NONE) {
        return {};
    }
    return std::string(exporting ? "Nothing to export" : "Nothing to copy") +
           ": select a tileset, a map, a palette or a bitmap to show its picture first";
}
