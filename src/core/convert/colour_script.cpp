/*
 * Parses the arguments of the colour statements and stores the results in Settings.convert. The
 * registration objects bind each statement name to its handler, with a French and an English name
 * sharing one function. Lighting, shade and truncate statements then call BuildColourTables so
 * that the tables follow the new settings; the colour and quantization statements only store. Text
 * that cannot be used shows a script error in the lighting and quantization statements, while the
 * others read it as 0.
 */
#include "convert/colour_script.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "base/settings.h"
#include "base/text_values.h"
#include "convert/colour_tables.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"

namespace {
// The script's colour reference 0x00BBGGRR.
Rgb8 ColourOf(const char* arguments) {
    // rgb(16, 32, 64) is read as 0x00402010, which splits into red 16, green 32 and blue 64.
    // Unreadable text gives 0, black.
    uint32_t colour = uint32_t(ParseValue(arguments));
    return Rgb8{uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF),
                uint8_t((colour >> 16) & 0xFF)};
}

// Only text is folded, so word must be given in lower case. This is a prefix test: whatever
// follows the word is left to the caller.
bool StartsWithWord(const char* text, const char* word) {
    size_t length = std::strlen(word);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\0' || FoldCase(text[i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// A sign or a point counts only with a digit behind it: "-.5" starts a number, "-" and "." do not.
bool StartsNumber(const char* text) {
    const char* p = (*text == '+' || *text == '-') ? text + 1 : text;
    return (*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9');
}

// Past a number as ParsePercent reads it, and its "%".
const char* NumberEnd(const char* text) {
    const char* p = text;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    while ((*p >= '0' && *p <= '9') || *p == '.') {
        ++p;
    }
    // The exponent is taken only when a digit follows, directly or after a sign. In "1e-5" the
    // jump of 2 lands on the 5; in "1e5" it lands just past it.
    if ((*p == 'e' || *p == 'E') &&
        ((p[1] >= '0' && p[1] <= '9') ||
         ((p[1] == '+' || p[1] == '-') && p[2] >= '0' && p[2] <= '9'))) {
        p += 2;
        while (*p >= '0' && *p <= '9') {
            ++p;
        }
    }
    if (*p == '%') {
        ++p;
    }
    return p;
}

// A run of commas and blanks counts as one separator, so "1,,2" reads like "1, 2".
const char* SkipListSeparators(const char* text) {
    while (IsBlank(*text) || *text == ',') {
        ++text;
    }
    return text;
}

enum class Term { Gamma, Add, Alpha };

const char kUnknownTerm[] =
    "Dans la fonction de convert.luminosite: le param\xE8tre \xE0 r\xE9gler n'est pas "
    "connu.\nExemple: convert.luminosite GAMMA=RGB(1.0,1.3,1.0)";

// Reads one value at text into values; false (after the message) when there is none.
bool ReadLightingValue(const char*& text, double (&values)[3]) {
    // Both parentheses are optional. A missing channel reads as 0, because ParsePercent finds no
    // number and NumberEnd does not advance: "rgb(1.5)" gives 1.5, 0, 0.
    if (StartsWithWord(text, "rgb")) {
        const char* p = SkipBlanks(text + 3);
        if (*p == '(') {
            ++p;
        }
        for (double& value : values) {
            p = SkipListSeparators(p);
            value = ParsePercent(p);
            p = NumberEnd(p);
        }
        p = SkipBlanks(p);
        if (*p == ')') {
            ++p;
        }
        text = p;
        return true;
    }
    if (StartsNumber(text)) {
        // One number sets all three channels; "50%" gives 127.5 for each.
        values[0] = values[1] = values[2] = ParsePercent(text);
        while (*text != '\0' && !IsBlank(*text)) {
            ++text;
        }
        return true;
    }
    ShowScriptError(std::string("Color effects system error, parsing: ") + text);
    return false;
}

// Index 0 is red, 1 green and 2 blue, the order in which BuildColourTablesFor reads the arrays. A
// gamma of 2 is stored as 0.5.
void StoreLighting(Term term, const double (&values)[3]) {
    ConvertSettings& convert = Settings.convert;
    for (int c = 0; c < 3; ++c) {
        switch (term) {
            case Term::Gamma:
                // A gamma of 0 stores an infinite inverse, which the tables ignore.
                convert.gamma[c] = values[c] == 0.0 ? INFINITY : 1.0 / values[c];
                break;
            case Term::Add:
                convert.add[c] = values[c];
                break;
            case Term::Alpha:
                convert.alpha[c] = values[c];
                break;
        }
    }
}

// Leading blanks stay. ConvertQuantization needs the end trimmed because it compares whole names.
std::string WithoutTrailingBlanks(const char* text) {
    std::string_view view(text);
    while (!view.empty() && IsBlank(view.back())) {
        view.remove_suffix(1);
    }
    return std::string(view);
}

const ScriptRegistration kConvertStatements(
    "convert", {
                   HandlerProperty("couleurmasque", ConvertMaskColour),
                   HandlerProperty("maskcolor", ConvertMaskColour),
                   HandlerProperty("couleurzero", ConvertZeroColour),
                   HandlerProperty("zerocolor", ConvertZeroColour),
                   HandlerProperty("luminosite", ConvertLighting),
                   HandlerProperty("lighting", ConvertLighting),
                   HandlerProperty("nuances", ConvertShades),
                   HandlerProperty("shades", ConvertShades),
                   HandlerProperty("nuancesavant", ConvertShadesBefore),
                   HandlerProperty("shadesbefore", ConvertShadesBefore),
                   HandlerProperty("mode", ConvertQuantization),
                   HandlerProperty("quantization", ConvertQuantization),
                   HandlerProperty("tronquer", ConvertTruncate),
                   HandlerProperty("truncate", ConvertTruncate),
               });

// These names work without the "convert" object and reach the same handler as convert.lighting.
const ScriptRegistration kTopLevelStatements({
    HandlerProperty("effets", ConvertLighting),
    HandlerProperty("effects", ConvertLighting),
});
}  // namespace

void ConvertMaskColour(const char* arguments) {
    Settings.convert.maskColor = ColourOf(arguments);
}

// Stored with 5 bits per channel, 0 to 31, unlike the mask colour, which keeps all 8: 255 becomes
// 31 and 128 becomes 16.
void ConvertZeroColour(const char* arguments) {
    Rgb8 colour = ColourOf(arguments);
    Settings.convert.zerocolor =
        Rgb8{uint8_t(colour.red >> 3), uint8_t(colour.green >> 3), uint8_t(colour.blue >> 3)};
}

// Terms read before an error keep their values; the ones after it are ignored.
void ConvertLighting(const char* arguments) {
    // For "gamma=2 add=rgb(10,0,0)" the first pass stores 0.5 in every gamma channel and the
    // second stores 10, 0, 0 in add. Alpha is not named, so it keeps its earlier value.
    const char* p = arguments;
    for (;;) {
        p = SkipListSeparators(p);
        if (*p == '\0') {
            break;
        }
        Term term;
        if (StartsWithWord(p, "gamma")) {
            // The amount added to p in each branch is the length of the word just matched, and
            // must change with it.
            term = Term::Gamma;
            p += 5;
        } else if (StartsWithWord(p, "add")) {
            term = Term::Add;
            p += 3;
        } else if (StartsWithWord(p, "alpha")) {
            term = Term::Alpha;
            p += 5;
        } else {
            ShowScriptError(kUnknownTerm);
            break;
        }
        p = SkipBlanks(p);
        if (*p == '=') {
            p = SkipBlanks(p + 1);
        }
        double values[3];
        if (!ReadLightingValue(p, values)) {
            break;
        }
        StoreLighting(term, values);
    }
    // Reached after an error too, since the terms stored before it must still show in the tables.
    BuildColourTables();
}

void ConvertShades(const char* arguments) {
    // Stored as the count minus one, which ShadeCount adds back: 32 is kept as 31. An argument of
    // 0 or unreadable text stores -1, which ShadeCount turns into 256 shades.
    Settings.convert.shades = ParseValue(arguments) - 1;
    BuildColourTables();
}

void ConvertShadesBefore(const char* arguments) {
    // Any value other than 0 makes the tables reduce the shades before the lighting is applied.
    Settings.convert.shadesBefore = ParseValue(arguments);
    BuildColourTables();
}

void ConvertTruncate(const char* arguments) {
    Settings.convert.truncate = ParseValue(arguments);
    BuildColourTables();
}

void ConvertQuantization(const char* arguments) {
    // Only the first character is tested, so whatever follows the digit is ignored.
    char first = *arguments;
    if (first >= '0' && first <= '3') {
        Settings.convert.mode = first - '0';
        return;
    }
    // FoldCase leaves accented bytes alone, so the accented names are listed both as Windows-1252
    // and as UTF-8. An unknown name keeps the current mode.
    std::string name = FoldCase(WithoutTrailingBlanks(arguments));
    if (name == "initial" || name == "normal") {
        Settings.convert.mode = 0;
    } else if (name == "halftone" || name == "tram\xE9" || name == "tram\xC3\xA9") {
        Settings.convert.mode = 1;
    } else if (name == "optimal" || name == "meilleur") {
        Settings.convert.mode = 2;
    } else if (name == "best" || name == "qualit\xE9" || name == "qualit\xC3\xA9") {
        Settings.convert.mode = 3;
    } else {
        ShowScriptError(std::string("The following color quantization method was not found: ") +
                        arguments);
    }
}
