/*
 * Collects the tokens of one conversion command in a ConversionCommand. A table pairs token names
 * with small functions, and each token applied changes the command at once, so where two tokens
 * set the same field the later one wins. Order also matters because src=, dst= and til= derive
 * file names from the kind set at that moment. Sizes, the map layout and the colour mode name are
 * kept as text, and the helpers near the end check and convert them once all tokens are read.
 */
#include "convert/conversion_command_state.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>

#include "base/file_io.h"
#include "base/settings.h"
#include "convert/image_set.h"
#include "convert/palette_reduction/dither_options.h"
#include "formats/output_format.h"
#include "formats/platform.h"

namespace {
constexpr size_t TEXT_MAX = 511;  // a text identifier keeps at most this much

std::string Text(const std::string& value) {
    return value.substr(0, TEXT_MAX);
}

// The extensions of the built-in format "Standard".
const OutputFormat& Standard() {
    // Built on the first call and kept for the whole run, so the references that Extension hands
    // out stay valid.
    static const OutputFormat standard = StandardFormat();
    return standard;
}
const std::string& Extension(int kind) {
    // The kind is used directly as an index, so it must be one of the KIND_ values that the format
    // has a set for.
    return Standard().sets[kind].ext;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(ResolvePath(path).c_str(), &info) == 0;
}

// Where the extension of the last path component starts, or npos when it has none.
size_t ExtensionStart(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder: "a.b/hero" has no extension, while
    // "a/hero.bmp" gives 6.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string::npos;
    }
    return dot;
}

// How a flag identifier applies its token: without prefix the setting stays.
void SetFlag(int& setting, int flag) {
    if (flag != FLAG_NONE) {
        // The flag value itself is stored, so "+" and "!" stay distinct here, while the bool
        // overload below merges them.
        setting = flag;
    }
}
// An on/off option: "-" turns it off, "+" and "!" on.
void SetFlag(bool& setting, int flag) {
    if (flag != FLAG_NONE) {
        setting = flag != FLAG_OFF;
    }
}

// comp= and its kind tokens: the compression of those kinds of arrays.
void SetCompression(ConversionCommand& command, const ConversionToken& token,
                    std::initializer_list<int> kinds) {
    std::optional<ConsoleCompression> compression = CompressionFromName(Text(token.value));
    if (!compression) {
        // The compressions stay as they were. The stored text is what makes ValuesHonoured refuse
        // the command, and it is quoted in the message.
        command.unknownCompressionToken = ConversionTokenText(token);
        return;
    }
    for (int kind : kinds) {
        command.gameReady.compression[size_t(kind)] = *compression;
    }
}

int PaletteEntriesOf(int mode) {
    const Platform& platform = CurrentPlatform();
    // A mode the platform lacks counts as 0 colours: with a single mode in the list, "-16c" asks
    // for mode 1 and gets 0.
    if (mode < 0 || mode >= static_cast<int>(platform.modes.size())) {
        return 0;
    }
    return platform.modes[mode].paletteEntries;
}

using Apply = void (*)(ConversionCommand& command, const ConversionToken& token);

struct BuiltIn {
    const char* name;
    Apply apply;
};

// Among equal names the first row wins.
const BuiltIn kBuiltIns[] = {
    {"tset", [](ConversionCommand& c, const ConversionToken&) { c.kind = CONVERSION_TILESET; }},
    {"bmp",
     [](ConversionCommand& c, const ConversionToken& t) {
         // A bare bmp token selects the bitmap kind, while bmp=path only names the source, like
         // src=, and leaves the kind alone.
         if (t.value.empty()) {
             c.kind = CONVERSION_BITMAP;
         } else {
             SetConversionSource(c, t.value);
         }
     }},
    {"b8", [](ConversionCommand& c, const ConversionToken&) { c.kind = CONVERSION_KIND_B8; }},
    {"b16", [](ConversionCommand& c, const ConversionToken&) { c.kind = CONVERSION_KIND_B16; }},
    {"src",
     [](ConversionCommand& c, const ConversionToken& t) { SetConversionSource(c, t.value); }},
    {"dst", [](ConversionCommand& c,
               const ConversionToken& t) { DeriveConversionDestinations(c, Text(t.value)); }},
    {"til", [](ConversionCommand& c,
               const ConversionToken& t) { DeriveConversionDestinations(c, Text(t.value)); }},
    {"map",
     [](ConversionCommand& c, const ConversionToken& t) {
         // Takes effect only if the kind is already tileset, so tset has to come before map=. A
         // src=, dst= or til= after it derives the map file name again.
         if (c.kind == CONVERSION_TILESET) {
             c.mapFile = Text(t.value) + Extension(KIND_MAP);
             c.mapNamed = true;
         }
     }},
    {"pal",
     [](ConversionCommand& c, const ConversionToken& t) {
         // The extension is always appended, so the value is given without one. Destinations
         // derived by a later token replace this name.
         c.paletteFile = Text(t.value) + Extension(KIND_PALETTE);
     }},
    {"name",
     [](ConversionCommand& c, const ConversionToken& t) {
         // Sets all four names at once, so a name for one kind, such as nametil=, has to follow
         // name= to survive.
         c.nameTileset = c.nameBitmap = c.namePalette = c.nameMap = Text(t.value);
     }},
    {"nametil",
     [](ConversionCommand& c, const ConversionToken& t) { c.nameTileset = Text(t.value); }},
    {"namebmp",
     [](ConversionCommand& c, const ConversionToken& t) { c.nameBitmap = Text(t.value); }},
    {"namepal",
     [](ConversionCommand& c, const ConversionToken& t) { c.namePalette = Text(t.value); }},
    {"namemap", [](ConversionCommand& c, const ConversionToken& t) { c.nameMap = Text(t.value); }},
    {"col",
     [](ConversionCommand& c, const ConversionToken& t) {
         c.colours = DecimalValue(t.value);
         // The token and its count are remembered beside the working count so that a mode which
         // changes it later can be reported.
         c.colourCountToken = ConversionTokenText(t);
         c.colourCountGiven = c.colours;
     }},
    {"upal",
     [](ConversionCommand& c, const ConversionToken& t) {
         c.existingPalette = Text(t.value);
         // Only "!" turns sharing off; with any other prefix, or none, sharePalette keeps its
         // value.
         if (t.flag == FLAG_BANG) {
             c.sharePalette = 0;
         }
     }},
    {"util",
     [](ConversionCommand& c, const ConversionToken& t) {
         c.existingTileset = Text(t.value);
         if (t.flag == FLAG_BANG) {
             c.reuseTiles = 0;
         }
     }},
    {"txt", [](ConversionCommand& c, const ConversionToken& t) { SetFlag(c.mapType, t.flag); }},
    {"16c",
     [](ConversionCommand& c, const ConversionToken& t) {
         if (t.flag == FLAG_NONE) {
             return;
         }
         c.sixteenColours = t.flag;
         // The mode number is the flag inverted: "+16c" and "!16c" the 4-bit mode (0), "-16c"
         // the 8-bit mode (1).
         c.colourMode = t.flag == FLAG_OFF ? 1 : 0;
         // The new count has to be in place before the note, which compares it with the count that
         // col= gave.
         c.colours = PaletteEntriesOf(c.colourMode);
         NoteReplacedColourCount(c, ConversionTokenText(t));
     }},
    {"cmode",
     [](ConversionCommand& c, const ConversionToken& t) { c.colourModeName = Text(t.value); }},
    {"gmap",
     [](ConversionCommand& c, const ConversionToken& t) { SetFlag(c.options.makeMap, t.flag); }},
    {"opt", [](ConversionCommand& c,
               const ConversionToken& t) { SetFlag(c.options.optimizeTiles, t.flag); }},
    {"flip", [](ConversionCommand& c,
                const ConversionToken& t) { SetFlag(c.options.mirrorTiles, t.flag); }},
    {"share", [](ConversionCommand& c,
                 const ConversionToken& t) { SetFlag(c.options.shareBankTiles, t.flag); }},
    {"exact",
     [](ConversionCommand& c, const ConversionToken& t) { SetFlag(c.exactColours, t.flag); }},
    {"header",
     [](ConversionCommand& c, const ConversionToken& t) { SetFlag(c.gameReady.header, t.flag); }},
    {"h",
     [](ConversionCommand& c, const ConversionToken& t) { SetFlag(c.gameReady.header, t.flag); }},
    {"bin",
     [](ConversionCommand& c, const ConversionToken& t) { SetFlag(c.gameReady.binary, t.flag); }},
    {"comp",
     [](ConversionCommand& c, const ConversionToken& t) {
         // Palettes are left out on purpose of this list; among these tokens only comppal= sets
         // their compression.
         SetCompression(c, t, {KIND_BITMAP, KIND_TILESET, KIND_MAP});
     }},
    {"comptil",
     [](ConversionCommand& c, const ConversionToken& t) { SetCompression(c, t, {KIND_TILESET}); }},
    {"compmap",
     [](ConversionCommand& c, const ConversionToken& t) { SetCompression(c, t, {KIND_MAP}); }},
    {"compbmp",
     [](ConversionCommand& c, const ConversionToken& t) { SetCompression(c, t, {KIND_BITMAP}); }},
    {"comppal",
     [](ConversionCommand& c, const ConversionToken& t) { SetCompression(c, t, {KIND_PALETTE}); }},
    {"dither",
     [](ConversionCommand& c, const ConversionToken& t) {
         // The text is kept beside the parsed method so that a refusal can quote what was given.
         c.ditherText = Text(t.value);
         c.ditherGiven = true;
         c.dither = DitherMethodNamed(t.value);
     }},
    {"mapmode",
     [](ConversionCommand& c, const ConversionToken& t) {
         // RequestOf lets this text override the txt flag whatever the order of the two tokens;
         // mapType is then only the fallback.
         c.mapTypeText = Text(t.value);
         c.mapTypeGiven = true;
     }},
    {"mdim",
     [](ConversionCommand& c, const ConversionToken& t) {
         c.mapSizeText = Text(t.value);
         c.mapSizeGiven = true;
     }},
    {"tdim",
     [](ConversionCommand& c, const ConversionToken& t) {
         c.tileSizeText = Text(t.value);
         c.tileSizeGiven = true;
     }},
};
}  // namespace

ConversionCommand NewConversionCommand() {
    ConversionCommand command;
    // Only the mode is set here, not the colour count: command.colours keeps its initial value
    // until a token or cmode= sets it.
    command.colourMode = CurrentPlatform().defaultMode;
    command.options = DefaultTileOptions();
    command.gameReady = DefaultGameReady();
    return command;
}

// Returns false and leaves the command unchanged when no row has exactly this name. Run applies
// the tokens first to a scratch command for checking and then to the real one, so a row should
// change nothing but the command it is given.
bool ApplyBuiltInConversionToken(ConversionCommand& command, const ConversionToken& token) {
    for (const BuiltIn& entry : kBuiltIns) {
        if (token.name == entry.name) {
            entry.apply(command, token);
            return true;
        }
    }
    return false;
}

// Warns that a mode has overridden the count from col=. If mode 0 has 16 entries, "col=20 +16c"
// yields "col=20 is replaced by the later +16c, which sets 16 colours", followed by advice on the
// order.
void NoteReplacedColourCount(ConversionCommand& command, const std::string& byToken) {
    // Nothing to report without an earlier col=, or when the mode sets the very count that was
    // asked for.
    if (command.colourCountToken.empty() || command.colours == command.colourCountGiven) {
        return;
    }
    // cmode= takes effect after every token, so only a mode given before col= keeps the count.
    bool modeName = byToken.starts_with("cmode=");
    std::string text = command.colourCountToken;
    text.append(modeName ? " is replaced by " : " is replaced by the later ");
    text.append(byToken);
    text.append(", which sets " + std::to_string(command.colours) + " colours");
    text.append(modeName ? " after every other token; give +16c or -16c before col= instead to "
                           "keep your count."
                         : "; give col= after it to keep your count.");
    command.warnings.push_back(text);
    // Forgetting the token limits the warning to one for each col=, even if more mode tokens
    // follow.
    command.colourCountToken.clear();
}

std::string ConversionTokenText(const ConversionToken& token) {
    static const char kPrefixes[] = {'-', '+', '!'};
    std::string text;
    // The flag serves as the index into kPrefixes, so the characters must stay in the order of the
    // flag values. Values outside the range add no prefix.
    if (token.flag >= FLAG_OFF && token.flag <= FLAG_BANG) {
        text.push_back(kPrefixes[token.flag]);
    }
    text.append(token.name);
    // Keeps "src=" with an empty value distinct from a plain "src".
    if (token.hasValue) {
        text.push_back('=');
        text.append(token.value);
    }
    return text;
}

const std::vector<std::string>& ConversionImageExtensions() {
    // The order is the order of preference when several files exist. The first entry is also the
    // fallback in FoundImageFile, and TriedSourceFiles strips its length to get the base name
    // back.
    static const std::vector<std::string> extensions = {".bmp", ".png", ".jpg", ".gif", ".tif"};
    return extensions;
}

std::string FoundImageFile(const std::string& path, bool& guessed) {
    guessed = false;
    // A path with an extension is returned as written, without checking that the file exists.
    if (ExtensionStart(path) != std::string::npos) {
        return path;
    }
    const std::vector<std::string>& extensions = ConversionImageExtensions();
    std::vector<std::string> candidates;
    for (const std::string& extension : extensions) {
        candidates.push_back(path + extension);
    }
    // The folder is listed once for all the names tried, not once for each.
    if (std::optional<size_t> first = FirstExistingFile(candidates)) {
        return candidates[*first];
    }
    // With no match, "hero" becomes "hero.bmp" and is marked as guessed, so that a load failure
    // can list every name tried.
    guessed = true;
    return path + extensions[0];
}

std::string MapFileOfImage(const std::string& image) {
    // Without an extension the length is npos, and substr then keeps the whole path.
    return image.substr(0, ExtensionStart(image)) + Extension(KIND_MAP);
}

void SetConversionSource(ConversionCommand& command, const std::string& path) {
    std::string source = Text(path);
    // A name that src= found before several images could be given stays one image.
    bool guessedWhole = false;
    const std::string whole = FoundImageFile(source, guessedWhole);
    // FoundImageFile does not check a path that has an extension, hence the separate test that the
    // file exists.
    command.setNames = ImageSetNames(source, !guessedWhole && FileExists(whole));
    command.setImages.clear();
    command.setGuessed.clear();
    // Fewer than two names means a single image. The set lists are then left empty, which is how
    // other code tells the two cases apart.
    if (command.setNames.size() < 2) {
        command.setNames.clear();
        command.sourceFile = whole;
        command.sourceExtensionGuessed = guessedWhole;
    } else {
        for (const std::string& name : command.setNames) {
            bool guessed = false;
            command.setImages.push_back(FoundImageFile(name, guessed));
            // Kept in step with setImages, since the index of a failed image is used to look up
            // both lists.
            command.setGuessed.push_back(guessed ? 1 : 0);
        }
        command.sourceFile = ImageSetText(command.setImages);
        command.sourceExtensionGuessed = false;
    }
    // Several images share one tileset and palette, so their file names come from the first image.
    const std::string& first =
        command.setImages.empty() ? command.sourceFile : command.setImages.front();
    DeriveConversionDestinations(command, first.substr(0, ExtensionStart(first)));
}

// Overwrites names set by earlier pal= or map= tokens. A bitmap leaves mapFile alone, and any
// other kind changes nothing.
void DeriveConversionDestinations(ConversionCommand& command, const std::string& base) {
    if (command.kind == CONVERSION_TILESET) {
        command.destinationFile = base + Extension(KIND_TILESET);
        command.paletteFile = base + Extension(KIND_PALETTE);
        command.mapFile = base + Extension(KIND_MAP);
    } else if (command.kind == CONVERSION_BITMAP) {
        command.destinationFile = base + Extension(KIND_BITMAP);
        command.paletteFile = base + Extension(KIND_PALETTE);
    }
}

// Returns an index into the platform's modes. An unknown name silently gives the default mode, so
// check it with KnownColourModeName first.
int ColourModeByShortName(const std::string& name) {
    const Platform& platform = CurrentPlatform();
    for (size_t i = 0; i < platform.modes.size(); ++i) {
        if (platform.modes[i].shortName == name) {
            return static_cast<int>(i);
        }
    }
    return platform.defaultMode;
}

// Reads leading blanks, a sign and digits, and ignores the rest: "12px" gives 12, and text without
// digits gives 0.
int DecimalValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            // One above INT_MAX, so that a negated value can still reach INT_MIN: "-99999999999"
            // ends as -2147483648, and without the sign the result is INT_MAX. Clamping at each
            // digit also keeps the product from overflowing.
            value = static_cast<long long>(INT_MAX) + 1;  // saturates
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value < INT_MIN ? INT_MIN : value);
}

void ParseDimensions(const std::string& text, int missingHeight, int& width, int& height) {
    // DecimalValue stops at the "x", so "256x128" gives 256 here and 128 below. With missingHeight
    // 8, "16" becomes 16x8.
    width = DecimalValue(text);
    size_t x = text.find_first_of("xX");
    height = x == std::string::npos ? missingHeight : DecimalValue(text.substr(x + 1));
}

// Stricter than DecimalValue, as the whole text must match: "16" and "16x8" pass, while "16x",
// "x8", " 16" and "16px" fail. A sign before either number is accepted.
bool IsSizeText(const std::string& text) {
    size_t i = 0;
    auto number = [&text, &i] {
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        size_t digits = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        // At least one digit is required, so a lone sign is no number.
        return i > digits;
    };
    if (!number()) {
        return false;
    }
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        ++i;
        if (!number()) {
            return false;
        }
    }
    return i == text.size();
}

bool KnownMapTypeText(const std::string& text) {
    // Only the start of the text is tested, so "32x32" passes. These prefixes must match those in
    // MapTypeFromText, or an accepted value would leave the map type unchanged.
    return text.starts_with("32") || text.starts_with("16") || text.starts_with("8");
}

bool KnownColourModeName(const std::string& name) {
    for (const ColourMode& mode : CurrentPlatform().modes) {
        if (mode.shortName == name) {
            return true;
        }
    }
    return false;
}

// Maps the prefixes 32, 16 and 8 to the types 2, 1 and 0; any other text keeps the current type.
int MapTypeFromText(const std::string& text, int current) {
    if (text.rfind("32", 0) == 0) {
        return 2;
    }
    if (text.rfind("16", 0) == 0) {
        return 1;
    }
    if (text.rfind("8", 0) == 0) {
        return 0;
    }
    return current;
}
