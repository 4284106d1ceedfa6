// Bitmap files: one value per pixel in every mode, rows one after another.
#include <algorithm>
#include <vector>

#include "base/element.h"
#include "formats/element_data.h"
#include "formats/element_files.h"
#include "formats/element_files_internal.h"
#include "formats/gba_platform.h"
#include "formats/placeholders.h"
#include "formats/set_header.h"
#include "formats/template_reader.h"

namespace {
const char kBitmapMissing[] = "The specified bitmap file doesn't exist";

// The bytes a pixel's value takes: a 15-bit pixel is a short, a 32-bit one an int.
int PixelBytes(int bits) {
    return bits > 15 ? 4 : bits > 8 ? 2 : 1;
}
// How many 15-bit colours are packed at once (whole rows, at least one).
constexpr size_t kPackedValues = size_t{1} << 16;
}  // namespace

int GbaLoadBitmap(int /*code*/, int& mode, PaletteEntries* palette, std::vector<uint32_t>& pixels,
                  const std::string& file, bool rawColours) {
    std::optional<std::string> bytes = ReadElementFileOrSay(file, kBitmapMissing);
    if (!bytes) {
        return 0;
    }
    const std::string_view buffer = *bytes;
    TemplateSet set = CurrentSet(KIND_BITMAP);  // the palette may select another format
    PlaceholderScope scope;
    PrepareUserTexts();
    std::string bits, link;
    int32_t width = 0, height = 0;
    PointPlaceholderText("bits", &bits);
    PointPlaceholderText("link", &link);
    PointPlaceholderVariable("sizex", &width);
    PointPlaceholderVariable("sizey", &height);
    const ElementStorage storage = StorageOfFile(file, TYPE_BITMAP);
    int64_t words = 0;
    size_t position = ReadElementDeclaration(buffer, KIND_BITMAP, storage, words);
    if (position > buffer.size()) {
        return 0;
    }
    const int fileMode = ModeFromDepth(PlaceholderInteger("depth"));
    const int64_t count = int64_t{width} * height;
    if (width < 0 || height < 0 || !ValidColourMode(fileMode) ||
        !DeclaredValuesFit(count, PixelBytes(CurrentPlatform().modes[fileMode].bits), buffer.size(),
                           storage)) {
        RefuseElementFile(file, kBitmapMissing);
        return 0;
    }
    // Files written before the rows had a text between them (the unbraced bitmaps) run their
    // rows on: they are read as one run of values, counted as their writer counted them.
    if (storage.Plain() && height > 1 && !HoldsSeparator(buffer, position, set.line)) {
        set.line.clear();
    }
    mode = fileMode;
    CData.sizeX = width;
    CData.sizeY = height;
    ElementFiles.linkName = link;
    const ColourMode& colourMode = CurrentPlatform().modes[fileMode];
    if (palette && colourMode.paletteKind != PALETTE_DIRECT && !link.empty()) {
        if (LoadPaletteScaled(*palette, link, false, false) == 0) {
            return 0;
        }
    }
    if (pixels.empty()) {
        pixels.assign(static_cast<size_t>(count), 0);
        ElementFiles.allocatedBytes += count * 4;
    }
    std::vector<uint32_t> values(static_cast<size_t>(count));
    size_t read = values.size();
    if (storage.Plain()) {
        read = ReadElementRows(position, buffer, set,
                               CompileElementFormat(ElementFormatForMode(set, fileMode)), values,
                               static_cast<size_t>(width), true);
    } else if (std::optional<std::vector<uint32_t>> stored = ReadStoredValues(
                   buffer, position, words, storage, values.size(), PixelBytes(colourMode.bits))) {
        values = std::move(*stored);
    } else {
        RefuseStoredData(file, storage);
        return 0;
    }
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(read), values.end(),
              read ? values[read - 1] : 0);
    const size_t kept = std::min(values.size(), pixels.size());
    if (colourMode.paletteKind == PALETTE_DIRECT && fileMode == GBA_MODE_15BIT && !rawColours) {
        for (size_t k = 0; k < kept; ++k) {
            pixels[k] = Colour15To32(values[k]);
        }
    } else {
        std::copy_n(values.begin(), kept, pixels.begin());
    }
    return 1;
}

int GbaSaveBitmap(int /*code*/, int& mode, const Element& element, const Element* paletteElement,
                  std::span<const uint32_t> pixels, int width, int height) {
    if (!ValidColourMode(mode) || width < 0 || height < 0 ||
        pixels.size() < size_t(width) * size_t(height)) {
        return 0;
    }
    const ColourMode& colourMode = CurrentPlatform().modes[mode];
    const TemplateSet& set = CurrentSet(KIND_BITMAP);
    PlaceholderScope scope;
    PrepareUserTexts();  // a bitmap always takes the format's user texts
    std::string base = element.base;
    std::string name = CNameFor(element, ElementFiles.cNameBitmap);
    std::string link =
        colourMode.paletteKind != PALETTE_DIRECT && paletteElement ? paletteElement->file : "";
    std::string type = TypeForBits(colourMode.bits);
    int32_t sizeX = width, sizeY = height;
    PointPlaceholderText("file", &base);
    PointPlaceholderText("name", &name);
    PointPlaceholderText("link", &link);
    PointPlaceholderText("type", &type);
    PointPlaceholderVariable("sizex", &sizeX);
    PointPlaceholderVariable("sizey", &sizeY);
    const int64_t bytesPerPixel = PixelBytes(colourMode.bits);
    SetPlaceholderValue("memory", int64_t{width} * height * bytesPerPixel);
    SetPlaceholderValue("depth", colourMode.bits);
    WarnIfNotCIdentifier(name, element.file);

    // The text takes up to 12 bytes a pixel: it goes to the file as it is made, and 15-bit
    // colours are packed a few rows at a time.
    const std::span<const uint32_t> values = pixels.first(size_t(width) * size_t(height));
    const ElementFormat format = CompileElementFormat(ElementFormatForMode(set, mode));
    const size_t rowLength = static_cast<size_t>(width);
    if (!element.storage.Plain()) {
        // Compressed or binary data is made whole before it is written.
        std::vector<uint32_t> stored(values.begin(), values.end());
        if (mode == GBA_MODE_15BIT) {
            std::transform(stored.begin(), stored.end(), stored.begin(), PackColour15);
        }
        return WriteElementData(element, {KIND_BITMAP, stored, PixelBytes(colourMode.bits), &format,
                                          rowLength, true})
                   ? 1
                   : 0;
    }
    auto write = [&](CTextWriter& out) {
        WriteTemplate(set.declaration, out);
        if (mode != GBA_MODE_15BIT) {
            WriteElementRows(out, set, format, values, rowLength, true);
        } else {
            const size_t piece =
                std::max<size_t>(1, kPackedValues / std::max<size_t>(rowLength, 1)) * rowLength;
            std::vector<uint32_t> packed;
            for (size_t start = 0; start < values.size(); start += piece) {
                std::span<const uint32_t> rows =
                    values.subspan(start, std::min(piece, values.size() - start));
                packed.resize(rows.size());
                std::transform(rows.begin(), rows.end(), packed.begin(), PackColour15);
                WriteElementRows(out, set, format, packed, rowLength, true, start);
            }
        }
        WriteTemplate(set.end, out);
    };
    AddSetHeaderEntries(KIND_BITMAP, element, int64_t(values.size()) * bytesPerPixel, false);
    return !ElementWritesFiles() || StreamElementText(element.file, write) ? 1 : 0;
}
