/*
 * Splits the import's option text into tokens, refuses those the import fills in itself and sorts
 * the rest. util= is kept apart as the name of an existing tileset, while the others, mapmode=
 * included, are joined again into one blank-separated string for the conversion command. The first
 * bad token ends the reading, but the clash between util= and converting tokens is judged only
 * after the last one.
 */
#include "interchange/tmx_import_options.h"

#include <array>

#include "base/text_values.h"
#include "convert/conversion_command_state.h"
#include "convert/conversion_command_tokens.h"
#include "formats/platform.h"

namespace {
// What the import sets itself for the conversion of its tiles.
constexpr std::array<const char*, 15> kImportOwned = {"tset", "bmp",  "b8",   "b16",     "src",
                                                      "dst",  "til",  "map",  "pal",     "gmap",
                                                      "mdim", "tdim", "name", "namemap", "namebmp"};

// Compares whole names exactly, so "map" is refused while "mapmode" gets through to its own
// branch.
bool OwnedByImport(const std::string& name) {
    for (const char* owned : kImportOwned) {
        if (name == owned) {
            return true;
        }
    }
    return false;
}

// The token as the conversion command reads it back: a value with blanks in double quotes.
std::string TokenForCommand(const ConversionToken& token) {
    // Quotes are added to a copy, so the caller's token keeps its bare value.
    ConversionToken written = token;
    if (written.value.find_first_of(" \t") != std::string::npos) {
        written.value = "\"" + written.value + "\"";
    }
    return ConversionTokenText(written);
}
}  // namespace

std::optional<TmxImportOptions> ReadTmxImportOptions(const std::string& text, std::string& error) {
    TmxImportOptions options;
    std::string convertingToken;  // the first token that only a conversion uses
    size_t position = 0;
    ConversionToken token;
    while (NextConversionToken(text, position, token)) {
        if (token.name.empty() && !token.hasValue) {
            continue;
        }
        if (OwnedByImport(token.name)) {
            error = "the token " + ConversionTokenText(token) +
                    " is the import's to set (it converts the map's tiles into the tileset and "
                    "palette named after the TMX file)";
            return std::nullopt;
        }
        // Not passed on: the name goes into its own field, and the token does not count as
        // converting.
        if (token.name == "util") {
            options.existingTileset = token.value;
            continue;
        }
        if (token.name == "mapmode") {
            if (!KnownMapTypeText(token.value)) {
                error =
                    "mapmode=" + token.value + " is not a map layout; mapmode takes 8, 16 or 32";
                return std::nullopt;
            }
            options.mapType = MapTypeFromText(token.value, MAP_TYPE_16);
        } else {
            options.converts = true;
            if (convertingToken.empty()) {
                convertingToken = ConversionTokenText(token);
            }
        }
        // Only noted here: the token has already counted as converting and is still passed on
        // below.
        if (token.name == "mirrormask") {
            options.mirrorBitsOff = ParseValue(token.value.c_str()) == 0;
        }
        if (!options.conversionTokens.empty()) {
            options.conversionTokens += ' ';
        }
        options.conversionTokens += TokenForCommand(token);
    }
    // Judged after the loop so that the order of tokens does not matter: "util=a col=64" and
    // "col=64 util=a" are both refused. With "util=a mapmode=8" convertingToken stays empty and
    // the options are returned.
    if (!options.existingTileset.empty() && !convertingToken.empty()) {
        error = "with util=" + options.existingTileset +
                " the tiles are taken from that tileset "
                "and nothing is converted, so " +
                convertingToken +
                " does not apply (only "
                "mapmode= does)";
        return std::nullopt;
    }
    return options;
}
