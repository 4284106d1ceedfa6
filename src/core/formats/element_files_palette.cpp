// Palette files: one 15-bit colour per entry (red bits 0-4, green 5-9, blue 10-14, bit 15 set
// for a transparent entry).
#include <algorithm>
#include <vector>

#include "base/element.h"
#include "formats/element_data.h"
#include "formats/element_files.h"
#include "formats/element_files_internal.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"

// Loads and saves palettes, converting between the file's 15-bit values and the program's own
// colours. A load gathers the values first, from text or stored data, and only then clears the
// caller's palette and unpacks them into it, so a refusal before that leaves it as it was. Entries
// the file doesn't give become 0. A save packs the whole palette and hands it to WriteElementData
// with the placeholders set, so the scope and its strings must outlive that call.
ElementReading GbaLoadPalette(const ElementFormat& format, PaletteEntries& palette,
                              const std::string& file) {
    std::optional<std::string> bytes =
        ReadElementFileOrSay(file, "The palette file doesn't exist.");
    if (!bytes) {
        return {};
    }
    const std::string_view buffer = *bytes;
    const TemplateSet& set = CurrentSet(KIND_PALETTE);
    PlaceholderScope scope(format);
    ElementReading reading;
    reading.format = format;
    PointPlaceholderText("link", &reading.link);
    const ElementStorage storage = StorageOfFile(file, TYPE_PALETTE);
    int64_t words = 0;
    size_t position = ReadElementDeclaration(buffer, KIND_PALETTE, storage, words);
    if (position > buffer.size()) {
        return {};
    }
    std::vector<uint32_t> values(palette.size());
    size_t read = 0;
    if (storage.Plain()) {
        // Row length 0 and no line matching: the colours are one run, as the save writes them.
        read = ReadElementRows(position, buffer, set, CompileValueFormat(set.element), values, 0,
                               false);
    } else {
        // The declared size comes from the file; clamping it keeps the copy into `values` within
        // bounds. With 256 entries, 300 becomes 256 and -5 becomes 0.
        const int64_t declared = std::clamp<int64_t>(PlaceholderInteger("size"), 0,
                                                     static_cast<int64_t>(palette.size()));
        std::optional<std::vector<uint32_t>> stored =
            ReadStoredValues(buffer, position, words, storage, static_cast<size_t>(declared), 2);
        if (!stored) {
            RefuseStoredData(file, storage);
            return {};
        }
        read = stored->size();
        std::copy(stored->begin(), stored->end(), values.begin());
    }
    palette.fill(0);
    for (size_t i = 0; i < read; ++i) {
        palette[i] = UnpackColour15(values[i]);
    }
    // Entry 0 of a mode whose first colour is transparent is the transparent colour.
    const Platform& platform = CurrentPlatform();
    // The mode is the caller's and is checked before it serves as an index.
    if (ValidColourMode(format.colourMode) &&
        platform.modes[size_t(format.colourMode)].firstTransparent) {
        palette[0] = 0;
    }
    // A palette file holds the colours of the platform's default mode.
    reading.format.colourMode = platform.defaultMode;
    // A palette without a colour is of no use to any caller.
    reading.read = read > 0;
    reading.colours = static_cast<int32_t>(read);
    return reading;
}

bool GbaSavePalette(const ElementFormat& format, const Element& element,
                    std::span<const uint32_t> palette) {
    const TemplateSet& set = CurrentSet(KIND_PALETTE);
    PlaceholderScope scope(format);
    std::string base = element.base;
    std::string name = CNameFor(element, format);
    PointPlaceholderText("file", &base);
    PointPlaceholderText("name", &name);
    SetPlaceholderValue("size", static_cast<int64_t>(palette.size()));
    // Two bytes a colour, matching the value size given to WriteElementData below: 256 colours
    // take 512.
    SetPlaceholderValue("memory", static_cast<int64_t>(palette.size()) * 2);
    WarnIfNotCIdentifier(format, name, element.file);

    const std::vector<uint32_t> values = PackPaletteEntries(palette);
    const ValueFormat valueFormat = CompileValueFormat(set.element);
    return WriteElementData(element, {KIND_PALETTE, values, 2, &valueFormat, 0, false});
}
