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
// Loads and saves bitmaps as text shaped by the current template set, or as compressed or binary
// data when the storage says so. A load goes from the declaration to the size and depth it gives,
// then to the linked palette, the values and last the unpacked pixels. A save fills the
// placeholders, packs 15-bit colours and writes the rows between two templates. The
// PlaceholderScope and the strings it points at must stay alive while a template is read or
// written.
const char kBitmapMissing[] = "The specified bitmap file doesn't exist";

// The bytes a pixel's value takes: a 15-bit pixel is a short, a 32-bit one an int.
int PixelBytes(int bits) {
    // Depths 4 and 8 give 1, 15 gives 2 and 32 gives 4: two 4-bit pixels don't share a byte here
    // as they do in a tileset.
    return bits > 15 ? 4 : bits > 8 ? 2 : 1;
}
// How many 15-bit colours are packed at once (whole rows, at least one).
constexpr size_t kPackedValues = size_t{1} << 16;
}  // namespace

// Each refusal returns a default reading; `read` is set only at the end. An empty `pixels` is
// sized from the file, while one the caller has sized keeps its size.
ElementReading GbaLoadBitmap(const ElementFormat& format, PaletteEntries* palette,
                             std::vector<uint32_t>& pixels, const std::string& file,
                             bool rawColours) {
    std::optional<std::string> bytes = ReadElementFileOrSay(file, kBitmapMissing);
    if (!bytes) {
        return {};
    }
    const std::string_view buffer = *bytes;
    TemplateSet set = CurrentSet(KIND_BITMAP);  // the palette may select another format
    PlaceholderScope scope(format);
    ElementReading reading;
    std::string bits;
    PointPlaceholderText("bits", &bits);
    PointPlaceholderText("link", &reading.link);
    const ElementStorage storage = StorageOfFile(file, TYPE_BITMAP);
    int64_t words = 0;
    size_t position = ReadElementDeclaration(buffer, KIND_BITMAP, storage, words);
    if (position > buffer.size()) {
        return {};
    }
    const int fileMode = ModeFromDepth(PlaceholderInteger("depth"));
    const int32_t width = scope.variables.sizeX, height = scope.variables.sizeY;
    const int64_t count = int64_t{width} * height;
    // The order matters: the mode is checked before it indexes the platform's modes, and the
    // declared count is held against the file's size before a vector is allocated from it.
    if (width < 0 || height < 0 || !ValidColourMode(fileMode) ||
        !DeclaredValuesFit(count, PixelBytes(CurrentPlatform().modes[fileMode].bits), buffer.size(),
                           storage)) {
        RefuseElementFile(file, kBitmapMissing);
        return {};
    }
    // Files written before the rows had a text between them (the unbraced bitmaps) run their
    // rows on: they are read as one run of values, counted as their writer counted them.
    if (storage.Plain() && height > 1 && !HoldsSeparator(buffer, position, set.line)) {
        set.line.clear();
    }
    reading.format = format;
    reading.format.colourMode = fileMode;
    reading.format.userTexts = CData.userTexts;
    reading.width = width;
    reading.height = height;
    const ColourMode& colourMode = CurrentPlatform().modes[fileMode];
    // A bitmap without a link, or in a direct colour mode, leaves the palette alone. The palette
    // loader is given the file's mode instead of the caller's.
    if (palette && colourMode.paletteKind != PALETTE_DIRECT && !reading.link.empty()) {
        const ElementReading colours =
            LoadPaletteScaled(reading.format, *palette, reading.link, false);
        if (!colours.read) {
            return {};
        }
        reading.colours = colours.colours;
    }
    if (pixels.empty()) {
        pixels.assign(static_cast<size_t>(count), 0);
    }
    std::vector<uint32_t> values(static_cast<size_t>(count));
    size_t read = values.size();
    if (storage.Plain()) {
        read = ReadElementRows(position, buffer, set,
                               CompileValueFormat(ValueFormatForMode(set, fileMode)), values,
                               static_cast<size_t>(width), true);
    } else if (std::optional<std::vector<uint32_t>> stored = ReadStoredValues(
                   buffer, position, words, storage, values.size(), PixelBytes(colourMode.bits))) {
        values = std::move(*stored);
    } else {
        RefuseStoredData(file, storage);
        return {};
    }
    // Pixels missing at the end repeat the last value read: 7 9 4 read for five pixels becomes 7 9
    // 4 4 4. With nothing read they are 0, since values[read - 1] would then index before the
    // start.
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(read), values.end(),
              read ? values[read - 1] : 0);
    UnpackBitmapValues(fileMode, values, pixels, rawColours);
    reading.read = true;
    return reading;
}

bool GbaSaveBitmap(const ElementFormat& format, const Element& element,
                   const Element* paletteElement, std::span<const uint32_t> pixels, int width,
                   int height) {
    // The signs are tested first because a negative width cast to size_t would become a huge
    // count. A zero size passes and gives a bitmap without values.
    if (!ValidColourMode(format.colourMode) || width < 0 || height < 0 ||
        pixels.size() < size_t(width) * size_t(height)) {
        return false;
    }
    const int mode = format.colourMode;
    const ColourMode& colourMode = CurrentPlatform().modes[size_t(mode)];
    const TemplateSet& set = CurrentSet(KIND_BITMAP);
    PlaceholderScope scope(format);
    std::string base = element.base;
    std::string name = CNameFor(element, format);
    std::string link =
        colourMode.paletteKind != PALETTE_DIRECT && paletteElement ? paletteElement->file : "";
    std::string type = TypeForBits(colourMode.bits);
    scope.variables.sizeX = width;
    scope.variables.sizeY = height;
    PointPlaceholderText("file", &base);
    PointPlaceholderText("name", &name);
    PointPlaceholderText("link", &link);
    PointPlaceholderText("type", &type);
    const int64_t bytesPerPixel = PixelBytes(colourMode.bits);
    SetPlaceholderValue("memory", int64_t{width} * height * bytesPerPixel);
    SetPlaceholderValue("depth", colourMode.bits);
    WarnIfNotCIdentifier(format, name, element.file);

    // The text takes up to 12 bytes a pixel: it goes to the file as it is made, and 15-bit
    // colours are packed a few rows at a time.
    const std::span<const uint32_t> values = pixels.first(size_t(width) * size_t(height));
    const ValueFormat valueFormat = CompileValueFormat(ValueFormatForMode(set, mode));
    const size_t rowLength = static_cast<size_t>(width);
    if (!element.storage.Plain()) {
        // Compressed or binary data is made whole before it is written.
        std::vector<uint32_t> stored(values.begin(), values.end());
        if (mode == GBA_MODE_15BIT) {
            std::transform(stored.begin(), stored.end(), stored.begin(), PackColour15);
        }
        return WriteElementData(element, {KIND_BITMAP, stored, PixelBytes(colourMode.bits),
                                          &valueFormat, rowLength, true});
    }
    // Captures by reference, and the placeholders point at locals too, so it has to run before
    // this function returns.
    auto write = [&](CTextWriter& out) {
        WriteTemplate(set.declaration, out);
        if (mode != GBA_MODE_15BIT) {
            WriteElementRows(out, set, valueFormat, values, rowLength, true);
        } else {
            // Whole rows keep the line breaks where a single pass would put them. At width 240,
            // 65536 / 240 = 273 rows make a piece of 65520 values; a row wider than 65536 is a
            // piece by itself. Width 0 gives piece 0, but then there are no values and the loop
            // doesn't start.
            const size_t piece =
                std::max<size_t>(1, kPackedValues / std::max<size_t>(rowLength, 1)) * rowLength;
            std::vector<uint32_t> packed;
            for (size_t start = 0; start < values.size(); start += piece) {
                std::span<const uint32_t> rows =
                    values.subspan(start, std::min(piece, values.size() - start));
                packed.resize(rows.size());
                std::transform(rows.begin(), rows.end(), packed.begin(), PackColour15);
                // `start` tells the row writer how many values came before this piece, so that the
                // separators carry on from there.
                WriteElementRows(out, set, valueFormat, packed, rowLength, true, start);
            }
        }
        WriteTemplate(set.end, out);
    };
    // The header entries are added even when no file is to be written, in which case the save
    // counts as done.
    AddSetHeaderEntries(KIND_BITMAP, element, int64_t(values.size()) * bytesPerPixel, false);
    return !ElementWritesFiles() || StreamElementText(element.file, write);
}
