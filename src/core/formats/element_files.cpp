/*
 * Passes loads and saves on to the handler slots of the current platform and provides the steps
 * for handling element text: reading a file, matching rows of values against the templates,
 * choosing formats and names, and saving. Matching works with positions in the buffer, where one
 * past its end means that the match failed. The current platform and the global Formats decide
 * which handlers and templates apply, so results depend on what is selected at the time of the
 * call.
 */
#include "formats/element_files.h"

#include <algorithm>

#include "base/element.h"
#include "base/file_io.h"
#include "base/host.h"
#include "base/text_values.h"
#include "formats/c_identifier.h"
#include "formats/element_files_internal.h"
#include "formats/gba_platform.h"
#include "formats/object_list.h"
#include "formats/template_reader.h"

void ResetElementFiles() {
    Platform* gba = GbaPlatform();
    if (!gba) {
        return;
    }
    gba->loadPalette = GbaLoadPalette;
    gba->loadTileset = GbaLoadTileset;
    gba->loadMap = GbaLoadMap;
    gba->loadList = GbaLoadList;
    gba->loadBitmap = GbaLoadBitmap;
    gba->savePalette = GbaSavePalette;
    gba->saveTileset = GbaSaveTileset;
    gba->saveMap = GbaSaveMap;
    gba->saveList = GbaSaveList;
    gba->saveBitmap = GbaSaveBitmap;
}

// Works on its own copy of the format, so the caller must save with the one returned; with the
// original, the warning would appear again.
ElementFormat CheckCNameBeforeWriting(const Element& element, ElementFormat format) {
    WarnIfNotCIdentifier(format, CNameFor(element, format), element.file);
    format.cNameChecked = true;
    return format;
}

// ---- Wrappers ----

namespace {
uint32_t ScaleComponent(uint32_t component, int32_t bits) {
    // Zero bits would divide by zero below, and 32 or more would shift past the width of the type;
    // such components are returned unchanged.
    if (bits <= 0 || bits >= 31) {
        return component;
    }
    // The division comes first and is rounded down: 5 bits give 255 / 31 = 8, so the full value 31
    // becomes 248, not 255. The cap matters for a component larger than its bits allow, such as
    // 40, which would give 320.
    uint32_t factor = 255u / ((1u << bits) - 1u);
    return std::min<uint32_t>(component * factor, 255u);
}

void ScaleEntries(PaletteEntries& palette, const ChannelFormat& channels) {
    for (uint32_t& entry : palette) {
        uint32_t blue = ScaleComponent(entry & 0xFF, channels.blueBits);
        uint32_t green = ScaleComponent((entry >> 8) & 0xFF, channels.greenBits);
        uint32_t red = ScaleComponent((entry >> 16) & 0xFF, channels.redBits);
        uint32_t alpha = entry >> 24;
        // Without alpha bits in the mode, the alpha byte is kept as loaded. With 5-bit colours,
        // 0xFF00001F becomes 0xFF0000F8.
        if (channels.alphaBits > 0) {
            alpha = ScaleComponent(alpha, channels.alphaBits);
        }
        entry = blue | (green << 8) | (red << 16) | (alpha << 24);
    }
}
}  // namespace

ElementReading LoadPaletteScaled(const ElementFormat& format, PaletteEntries& palette,
                                 const std::string& file, bool keepRaw) {
    Platform& platform = CurrentPlatform();
    // An empty slot gives a default reading, the same as in the other load wrappers, so callers
    // need not know what a platform supports.
    if (!platform.loadPalette) {
        return {};
    }
    ElementReading reading = platform.loadPalette(format, palette, file);
    // Scales by the mode that the loader reports, which may differ from the one asked for. The
    // mode is checked before it is used as an index, and a failed or empty reading leaves the
    // palette unscaled.
    if (reading.read && reading.colours > 0 && !keepRaw &&
        ValidColourMode(reading.format.colourMode)) {
        ScaleEntries(palette, platform.modes[size_t(reading.format.colourMode)].channels);
    }
    return reading;
}

ElementReading LoadTileset(const ElementFormat& format, PaletteEntries* palette,
                           std::vector<uint32_t>& pixels, const std::string& file,
                           bool rawColours) {
    Platform& platform = CurrentPlatform();
    if (!platform.loadTileset) {
        return {};
    }
    return platform.loadTileset(format, palette, pixels, file, rawColours);
}

ElementReading LoadMap(const ElementFormat& format, PaletteEntries* palette,
                       std::vector<uint32_t>& tilesetPixels, std::vector<uint32_t>& map,
                       const Element& element) {
    Platform& platform = CurrentPlatform();
    if (!platform.loadMap) {
        return {};
    }
    return platform.loadMap(format, palette, tilesetPixels, map, element);
}

ElementReading LoadBitmap(const ElementFormat& format, PaletteEntries* palette,
                          std::vector<uint32_t>& pixels, const std::string& file, bool rawColours) {
    Platform& platform = CurrentPlatform();
    if (!platform.loadBitmap) {
        return {};
    }
    return platform.loadBitmap(format, palette, pixels, file, rawColours);
}

bool SavePalette(const ElementFormat& format, const Element& element,
                 std::span<const uint32_t> palette) {
    Platform& platform = CurrentPlatform();
    // The test of the slot comes first, so a missing handler gives false, just like a failed save.
    return platform.savePalette && platform.savePalette(format, element, palette);
}

bool SaveTileset(const ElementFormat& format, const Element& element, const Element* paletteElement,
                 std::span<const uint32_t> pixels, int tileCount) {
    Platform& platform = CurrentPlatform();
    return platform.saveTileset &&
           platform.saveTileset(format, element, paletteElement, pixels, tileCount);
}

bool SaveMap(const ElementFormat& format, const Element& element, const Element* tilesetElement,
             std::span<const uint32_t> map, int width, int height) {
    Platform& platform = CurrentPlatform();
    return platform.saveMap &&
           platform.saveMap(format, element, tilesetElement, map, width, height);
}

bool SaveBitmap(const ElementFormat& format, const Element& element, const Element* paletteElement,
                std::span<const uint32_t> pixels, int width, int height) {
    Platform& platform = CurrentPlatform();
    return platform.saveBitmap &&
           platform.saveBitmap(format, element, paletteElement, pixels, width, height);
}

// ---- Shared helpers ----

std::optional<std::string> ReadElementFileOrSay(const std::string& file,
                                                const std::string& missingText) {
    // Selected before the file is read, so the selection is made even if the read then fails.
    SelectFormatForFile(file);
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        RefuseElementFile(file, missingText);
    }
    return bytes;
}

void RefuseElementFile(const std::string& file, const std::string& text) {
    ShowMessageBox(file, text, MsgButtons::Ok, MsgIcon::Error);
}

namespace {
// A separator matched between values. Most are plain text ("\b\r\n"): those are searched for
// directly; one with placeholders or commands goes through MatchSeparator.
class Separator {
  public:
    // Keeps views, not copies, so the template text must outlive this object. Leading \b
    // characters are dropped for the plain search, turning "\b\r\n" into "\r\n", while
    // MatchSeparator gets the full text.
    explicit Separator(std::string_view text) : text_(text) {
        size_t t = 0;
        while (t < text.size() && text[t] == '\b') {
            ++t;
        }
        plain_ = text.find('%') == std::string_view::npos;
        literal_ = text.substr(t);
    }
    size_t Match(size_t position, std::string_view buffer) const {
        if (!plain_) {
            return MatchSeparator(position, buffer, text_);
        }
        // Searches forward from the position, so text in front of the separator is skipped rather
        // than treated as a mismatch.
        size_t found = FindLiteral(buffer, position, literal_);
        if (found == std::string_view::npos) {
            // One past the end is the failure mark that ReadElementRows tests for.
            return buffer.size() + 1;
        }
        return found + MatchLiteralAt(buffer, found, literal_);
    }

  private:
    std::string_view text_, literal_;
    bool plain_ = true;
};
}  // namespace

// Returns how many values were read and moves `position` behind them. On a failed match it stops
// early: the remaining values keep what they held, and `position` ends past the buffer, so callers
// can compare the result with the size they asked for.
size_t ReadElementRows(size_t& position, std::string_view buffer, const TemplateSet& set,
                       const ValueFormat& format, std::span<uint32_t> values, size_t rowLength,
                       bool matchLines) {
    const size_t total = values.size();
    // Row length 0 means that all the values form one row.
    if (rowLength == 0) {
        rowLength = total;
    }
    const bool perRow = !set.line.empty();
    const size_t every = set.n_every > 0 ? static_cast<size_t>(set.n_every) : 0;
    const bool hasEvery = every > 0 && !set.every_x.empty();
    const Separator everyX(set.every_x), line(set.line);
    size_t pos = position;
    size_t read = 0;
    size_t column = 0;
    size_t sinceEvery = 0;  // values since the last every_x, counted as the writer counts them
    while (read < total) {
        // Matched before the next value, not after the last one, so a list need not end with a
        // separator: 16 values with n_every 8 have one, between the 8th and the 9th.
        if (hasEvery && sinceEvery == every) {
            pos = everyX.Match(pos, buffer);
            sinceEvery = 0;
        }
        pos = ReadElement(pos, buffer, format, values[read]);
        if (pos > buffer.size()) {
            break;
        }
        ++read;
        ++sinceEvery;
        if (++column == rowLength) {
            column = 0;
            // A line template restarts the count at each row. With rows of 10 and n_every 8,
            // every_x is then expected after values 8 and 18; without a line template, after 8 and
            // 16. This happens even if matchLines is off, because it is how the values were laid
            // out.
            if (perRow) {
                sinceEvery = 0;
            }
            // No line separator is expected after the last row.
            if (matchLines && read < total && perRow) {
                pos = line.Match(pos, buffer);
            }
        }
    }
    position = pos;
    return read;
}

// A quick test on the fixed text between the leading \b characters and the first '%'. True means
// that the separator may be there, not that it matches; one without such fixed text passes, as
// there is nothing to search for.
bool HoldsSeparator(std::string_view buffer, size_t position, std::string_view separator) {
    size_t start = separator.find_first_not_of('\b');
    if (start == std::string_view::npos) {
        return true;
    }
    std::string_view piece = separator.substr(start, separator.find('%', start) - start);
    return piece.empty() || FindLiteral(buffer, position, piece) != std::string_view::npos;
}

int ModeFromDepth(int64_t depth) {
    switch (depth) {
        case 32:
            return GBA_MODE_32BIT;
        case 15:
            return GBA_MODE_15BIT;
        case 4:
            return GBA_MODE_4BIT;
        default:
            // Any other depth, including 0, is taken as 8-bit.
            return GBA_MODE_8BIT;
    }
}

bool ValidTileSize(int64_t size) {
    // Whole 8x8 sub-tiles up to 64: 8, 16 and 24 pass, 12 and 72 do not.
    return size >= 8 && size <= 64 && size % 8 == 0;
}

bool ValidColourMode(int mode) {
    // The range is that of the current platform, so a mode has to be checked again after a switch.
    return mode >= 0 && mode < static_cast<int>(CurrentPlatform().modes.size());
}

const std::string& ValueFormatForMode(const TemplateSet& set, int mode) {
    if (mode == GBA_MODE_32BIT) {
        return set.element3;
    }
    if (mode == GBA_MODE_15BIT) {
        return set.element2;
    }
    // The modes with palette indexes share the first value format.
    return set.element;
}

const std::string& TypeForBits(int bits) {
    if (bits == 32) {
        return Formats.templates.type32;
    }
    if (bits == 15) {
        // A 15-bit colour takes a 16-bit type.
        return Formats.templates.type16;
    }
    return Formats.templates.type8;
}

std::string CNameFor(const Element& element, const ElementFormat& format) {
    // A name given in the format is used exactly as written, even if it is no valid identifier;
    // WarnIfNotCIdentifier exists for that case. An identifier is derived from the element's name
    // only when none is given.
    return format.cName.empty() ? CIdentifierFrom(element.name) : format.cName;
}

void WarnIfNotCIdentifier(const ElementFormat& format, const std::string& name,
                          const std::string& file) {
    if (format.cNameChecked || IsCIdentifier(name)) {
        return;
    }
    ShowMessageBox("Warning",
                   "The C name \"" + name + "\" written into " + file +
                       " is not a valid C identifier: the file is written as asked, but it will "
                       "not compile until the name is changed.",
                   MsgButtons::Ok, MsgIcon::Warning);
}

bool SaveElementText(const std::string& file, const CTextWriter& out) {
    return WriteFileSafely(ResolvePath(file), out.Bytes());
}

// Sends the text to the file as `write` produces it, where SaveElementText needs all of it in
// memory first.
bool StreamElementText(const std::string& file, const std::function<void(CTextWriter&)>& write) {
    const std::string path = ResolvePath(file);
    SafeFileStream stream;
    if (!stream.Open(path)) {
        return ReportSaveFailure(path, stream.error());
    }
    // Declared after the stream it points to, so it is destroyed before it.
    CTextWriter out(&stream);
    write(out);
    // Flush has to come first, as it hands the last buffered text to the stream. If it fails,
    // Finish is not called and the save is reported as failed.
    if (!out.Flush() || !stream.Finish()) {
        return ReportSaveFailure(path, stream.error());
    }
    return true;
}

const TemplateSet& CurrentSet(int kind) {
    // `kind` is used as an index without a check, so it must be one of the kinds that have a set.
    // The result refers to the global templates and is not a copy.
    return Formats.templates.sets[kind];
}
