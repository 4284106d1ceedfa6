// Bitmap files: one value per pixel in every mode, rows one after another.
#include <algorithm>
#include <vector>

#include "base/element.h"
#include "formats/element_files.h"
#include "formats/element_files_internal.h"
#include "formats/gba_platform.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"

namespace {
const char kBitmapMissing[] = "The specified bitmap file doesn't exist";
}  // namespace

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
    size_t position = MatchTemplate(0, buffer, set.declaration);
    if (position > buffer.size()) {
        return {};
    }
    const int fileMode = ModeFromDepth(PlaceholderInteger("depth"));
    const int32_t width = scope.variables.sizeX, height = scope.variables.sizeY;
    const int64_t count = int64_t{width} * height;
    // Every value takes at least one byte of the file.
    if (width < 0 || height < 0 || count > static_cast<int64_t>(buffer.size()) ||
        !ValidColourMode(fileMode)) {
        RefuseElementFile(file, kBitmapMissing);
        return {};
    }
    // Files written before the rows had a text between them (the unbraced bitmaps) run their
    // rows on: they are read as one run of values, counted as their writer counted them.
    if (height > 1 && !HoldsSeparator(buffer, position, set.line)) {
        set.line.clear();
    }
    reading.format = format;
    reading.format.colourMode = fileMode;
    reading.format.userTexts = CData.userTexts;
    reading.width = width;
    reading.height = height;
    const ColourMode& colourMode = CurrentPlatform().modes[fileMode];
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
    size_t read = ReadElementRows(position, buffer, set,
                                  CompileValueFormat(ValueFormatForMode(set, fileMode)), values,
                                  static_cast<size_t>(width), true);
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(read), values.end(),
              read ? values[read - 1] : 0);
    UnpackBitmapValues(fileMode, values, pixels, rawColours);
    reading.read = true;
    return reading;
}

bool GbaSaveBitmap(const ElementFormat& format, const Element& element,
                   const Element* paletteElement, std::span<const uint32_t> pixels, int width,
                   int height) {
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
    // The bytes the array holds: a 15-bit pixel is a short, a 32-bit one an int.
    const int64_t bytesPerPixel = colourMode.bits > 15 ? 4 : colourMode.bits > 8 ? 2 : 1;
    SetPlaceholderValue("memory", int64_t{width} * height * bytesPerPixel);
    SetPlaceholderValue("depth", colourMode.bits);
    WarnIfNotCIdentifier(format, name, element.file);

    const std::vector<uint32_t> values =
        PackBitmapPixels(mode, pixels.first(size_t(width) * size_t(height)));
    CTextWriter out;
    out.Reserve(1024 + values.size() * 8);
    WriteTemplate(set.declaration, out);
    WriteElementRows(out, set, CompileValueFormat(ValueFormatForMode(set, mode)), values,
                     static_cast<size_t>(width), true);
    WriteTemplate(set.end, out);
    return SaveElementText(element.file, out);
}
