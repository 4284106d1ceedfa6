/*
 * Flattens the program's settings and a conversion request into text, so that two of them can be
 * compared as strings. Both public functions fill a StateWriter of their own in a fixed order, and
 * the Write functions add their groups of fields to that same writer. Values carry no field names:
 * only their position tells them apart, so a field added, dropped or moved changes the text for
 * every input. Lists that can vary in length are therefore written after their size.
 */
#include "convert/conversion_state_text.h"

#include <charconv>

#include "base/settings.h"
#include "formats/platform.h"
#include "project/project_file.h"

namespace {
// Appends values separated by blanks; doubles exactly (shortest round-trip form).
class StateWriter {
  public:
    // The strings "a b" and "c" give "3:a b 1:c ", while "a" and "b c" give "1:a 3:b c ": a blank
    // inside a string cannot pass for a separator. The length counts bytes, not characters.
    StateWriter& operator<<(const std::string& text) {
        // Each string is preceded by its length, so that no two lists of strings run together.
        out_ += std::to_string(text.size());
        out_ += ':';
        out_ += text;
        out_ += ' ';
        return *this;
    }
    StateWriter& operator<<(double value) {
        // The shortest round-trip form of a double takes at most 24 characters, as in
        // -2.2250738585072014e-308, so the buffer is large enough and the error code needs no
        // test. to_chars writes no terminating zero, which is why the append goes by the end
        // pointer.
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        out_.append(buffer, end);
        out_ += ' ';
        return *this;
    }
    // Callers convert to int64_t themselves, because a plain int would fit this overload and the
    // double one equally well and would not compile.
    StateWriter& operator<<(int64_t value) {
        out_ += std::to_string(value);
        out_ += ' ';
        return *this;
    }
    StateWriter& operator<<(const Rgb8& colour) {
        return *this << int64_t{colour.red} << int64_t{colour.green} << int64_t{colour.blue};
    }
    // Moves the text out, so this has to be the last call on a writer.
    std::string Text() { return std::move(out_); }

  private:
    std::string out_;
};

void WriteConvertSettings(StateWriter& out, const ConvertSettings& c) {
    out << c.maskColor << c.zerocolor;
    // The three effects are interleaved by index: gamma[0], add[0], alpha[0], then gamma[1] and so
    // on.
    for (int i = 0; i < 3; ++i) {
        out << c.gamma[i] << c.add[i] << c.alpha[i];
    }
    // A braced list in a range-for compiles only while its values all have one type, so a field of
    // another type has to be written in a statement of its own.
    for (int32_t value : {c.mode, c.shades, c.shadesBefore, c.truncate, c.useMaxColors,
                          c.maxPrecision, c.colorization, c.firsttileempty, c.fastPalReduction,
                          c.palReducPost, c.tilex, c.tiley, c.flip, c.header, c.binary, c.dither}) {
        out << int64_t{value};
    }
    out << c.ditherStrength;
}

void WriteSystemSettings(StateWriter& out, const SystemSettings& s) {
    for (int64_t value : {int64_t{s.saveMapsParams}, int64_t{s.saveMapsParamsAuto},
                          int64_t{s.maxObjects}, int64_t{s.MaxMemory}, int64_t{s.maxImageSide},
                          int64_t{s.autoFormatSelection}, int64_t{s.emulGBA}}) {
        out << value;
    }
}

void WriteConversionSettings(StateWriter& out, const ConversionSettings& settings) {
    out << settings.maskColour << settings.zeroColour;
    const ColourEffects& effects = settings.effects;
    for (int i = 0; i < 3; ++i) {
        out << effects.gamma[i] << effects.add[i] << effects.alpha[i];
    }
    // Whether the searches may ask changes no byte written, as the state text leaves out
    // whether questions are shown.
    const ReductionSettings& reduction = settings.reduction;
    // The conversions give flags and numbers of different types the one type the list needs.
    for (int64_t value :
         {int64_t{effects.shades}, int64_t{effects.shadesBefore}, int64_t{reduction.fillPalettes},
          int64_t{reduction.maxPrecision}, int64_t{settings.colorization},
          int64_t{settings.fastBankReduction}, int64_t{settings.refineBanks},
          int64_t{settings.userTileWidth}, int64_t{settings.userTileHeight}}) {
        out << value;
    }
    const DecodeLimits& limits = settings.limits;
    // These limits are unsigned 64-bit values and go through the string overload, so that one
    // above the int64_t maximum keeps its value. They carry a length as strings do: 4096 becomes
    // "4:4096 ".
    for (uint64_t value :
         {uint64_t{limits.maxSide}, limits.memoryBytes, limits.bytesPerPixel, limits.fixedBytes}) {
        out << std::to_string(value);
    }
}

void WriteStorage(StateWriter& out, const ElementStorage& storage) {
    out << int64_t{storage.binary} << int64_t(storage.compression) << int64_t{storage.depth}
        << int64_t{storage.tileWidth} << int64_t{storage.tileHeight} << int64_t{storage.width}
        << int64_t{storage.height} << int64_t{storage.count} << storage.link;
}

void WriteRecord(StateWriter& out, const Element& record) {
    out << record.base << record.file << record.name << record.folder << int64_t{record.flags};
    WriteStorage(out, record.storage);
}
}  // namespace

std::string ConversionStateText() {
    StateWriter out;
    // The whole project text goes in as one string with its length in front, so nothing in it can
    // run into the settings that follow.
    out << ProjectSettingsText();
    WriteConvertSettings(out, Settings.convert);
    WriteSystemSettings(out, Settings.system);
    // Without a current platform a name is still written, so that the colour mode keeps its
    // position.
    out << (Platforms.current != nullptr ? Platforms.current->name : std::string())
        << int64_t{Platforms.currentMode};
    return out.Text();
}

std::string ConversionRequestText(const ConversionRequest& request) {
    StateWriter out;
    out << int64_t(request.kind) << request.sourceFile;
    // The image as the run loaded it, without its pixels (its file's reads are compared).
    const SourceImage& image = request.image;
    // The parentheses are needed around size(): braces refuse to narrow a size_t to int64_t.
    out << int64_t{image.width} << int64_t{image.height} << int64_t{image.paletteUsed}
        << int64_t(image.palette.size());
    for (uint32_t colour : image.palette) {
        out << int64_t{colour};
    }
    const ImageSetSource& set = request.set;
    // The counts keep neighbouring lists apart. Names {a, b} with images {c} give "2 1:a 1:b 1 1:c
    // ", and names {a} with images {b, c} give "1 1:a 2 1:b 1:c "; without the counts both would
    // read the same.
    out << int64_t(set.names.size());
    for (const std::string& name : set.names) {
        out << name;
    }
    out << int64_t(set.images.size());
    for (const std::string& file : set.images) {
        out << file;
    }
    out << int64_t(set.guessed.size());
    for (char guessed : set.guessed) {
        // The char is written as its number, so a 0 entry becomes the digit 0 and not a zero byte
        // in the text.
        out << int64_t{guessed};
    }
    out << int64_t{set.mapNamed} << int64_t{set.failed} << int64_t(request.parts.size());
    for (const MapPart& part : request.parts) {
        WriteRecord(out, part.map);
        out << part.image << int64_t{part.firstRow} << int64_t{part.columns} << int64_t{part.rows}
            << int64_t{part.wholeTiles};
    }
    const TileOptions& options = request.options;
    for (int64_t value : {int64_t{request.colourMode},
                          int64_t(request.method),
                          int64_t{request.colours},
                          int64_t(request.dither.method),
                          int64_t{request.tileWidth},
                          int64_t{request.tileHeight},
                          int64_t{request.destWidth},
                          int64_t{request.destHeight},
                          int64_t{request.mapType},
                          int64_t{options.makeMap},
                          int64_t{options.optimizeTiles},
                          int64_t{options.mirrorTiles},
                          int64_t{options.shareBankTiles},
                          int64_t{request.firstTileEmpty},
                          int64_t{request.useExistingPalette},
                          int64_t{request.sharePalette},
                          int64_t{request.useExistingTileset},
                          int64_t{request.reuseTiles},
                          int64_t{request.exactColours},
                          int64_t{request.gameReady.header},
                          int64_t{request.gameReady.binary}}) {
        out << value;
    }
    out << request.dither.strength;
    for (ConsoleCompression compression : request.gameReady.compression) {
        out << int64_t(compression);
    }
    out << request.targetFile << request.paletteFile << request.mapFile;
    const ConversionCNames& names = request.cNames;
    out << names.tileset << names.bitmap << names.palette << names.map;
    WriteConversionSettings(out, request.settings);
    return out.Text();
}
