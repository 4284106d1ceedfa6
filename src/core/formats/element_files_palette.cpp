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

int GbaLoadPalette(int /*code*/, int& mode, PaletteEntries& palette, const std::string& file) {
    std::optional<std::string> bytes =
        ReadElementFileOrSay(file, "The palette file doesn't exist.");
    if (!bytes) {
        return 0;
    }
    const std::string_view buffer = *bytes;
    const TemplateSet& set = CurrentSet(KIND_PALETTE);
    PlaceholderScope scope;
    PrepareUserTexts();
    // The shared link buffer: a palette declaration without %link% leaves it as it was.
    PointPlaceholderText("link", &ElementFiles.linkName);
    const ElementStorage storage = StorageOfFile(file, TYPE_PALETTE);
    int64_t words = 0;
    size_t position = ReadElementDeclaration(buffer, KIND_PALETTE, storage, words);
    if (position > buffer.size()) {
        return 0;
    }
    std::vector<uint32_t> values(palette.size());
    size_t read = 0;
    if (storage.Plain()) {
        read = ReadElementRows(position, buffer, set, CompileElementFormat(set.element), values, 0,
                               false);
    } else {
        const int64_t declared = std::clamp<int64_t>(PlaceholderInteger("size"), 0,
                                                     static_cast<int64_t>(palette.size()));
        std::optional<std::vector<uint32_t>> stored =
            ReadStoredValues(buffer, position, words, storage, static_cast<size_t>(declared), 2);
        if (!stored) {
            RefuseStoredData(file, storage);
            return 0;
        }
        read = stored->size();
        std::copy(stored->begin(), stored->end(), values.begin());
    }
    palette.fill(0);
    for (size_t i = 0; i < read; ++i) {
        palette[i] = UnpackColour15(values[i]);
    }
    const Platform& platform = CurrentPlatform();
    if (mode >= 0 && mode < static_cast<int>(platform.modes.size()) &&
        platform.modes[mode].firstTransparent) {
        palette[0] = 0;
    }
    mode = platform.defaultMode;
    return static_cast<int>(read);
}

int GbaSavePalette(int code, int& /*mode*/, const Element& element,
                   std::span<const uint32_t> palette) {
    const TemplateSet& set = CurrentSet(KIND_PALETTE);
    PlaceholderScope scope;
    if (code != 1) {
        PrepareUserTexts();
    }
    std::string base = element.base;
    std::string name = CNameFor(element, ElementFiles.cNamePalette);
    PointPlaceholderText("file", &base);
    PointPlaceholderText("name", &name);
    SetPlaceholderValue("size", static_cast<int64_t>(palette.size()));
    SetPlaceholderValue("memory", static_cast<int64_t>(palette.size()) * 2);
    WarnIfNotCIdentifier(name, element.file);

    std::vector<uint32_t> values(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) {
        values[i] = PackColour15(palette[i]);
    }
    const ElementFormat format = CompileElementFormat(set.element);
    return WriteElementData(element, {KIND_PALETTE, values, 2, &format, 0, false}) ? 1 : 0;
}
