/*
 * Carries the conversion settings from Settings into two page structs and back. An Open function
 * fills a page; while it is shown, slider moves rewrite the edit texts and edit changes move the
 * sliders, all within the struct. Nothing reaches Settings until one of the OK functions runs.
 * These read the texts rather than the sliders, so a text is the value that counts wherever a
 * setting has both. A page has to come from its Open function, because OK compares it with the
 * values recorded there.
 */
#include "convert/conversion_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/host.h"
#include "base/text_values.h"
#include "convert/colour_tables.h"
#include "convert/conversion_command_state.h"

namespace {
// The # flag keeps the decimal point and two decimals are forced, so slider 100 gives "1.00" and
// 145 gives "1.45". ConversionPageOk compares these texts as strings, so changing the format
// changes what counts as an edit.
std::string GammaText(int slider) {
    char text[32];
    std::snprintf(text, sizeof text, "%#.2f", slider / 100.0);
    return text;
}

int GammaSliderOf(double gamma) {
    // Rounds instead of truncating: 1.15 * 100.0 falls just below 115 in binary floating point,
    // and a plain cast would give 114.
    return static_cast<int>(std::lround(gamma * 100.0));
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

void StoreEmulGba(const AdvancedConversionPage& page) {
    // After "Defaults" a ticked box goes back to unset rather than to 1, while a box unticked
    // afterwards stores 0. Without "Defaults", only a box that differs from its opening state is
    // written.
    if (page.emulGBADefaults && page.emulGBA) {
        Settings.system.emulGBA = EMUL_GBA_UNSET;
    } else if (page.emulGBADefaults || page.emulGBA != page.openedEmulGBA) {
        Settings.system.emulGBA = page.emulGBA ? 1 : 0;
    }
}
}  // namespace

const std::vector<std::string>& ConversionMethodChoices() {
    // The position in this list is the number saved in convert.mode, and MethodOfSetting maps that
    // same number to a method. Reordering the entries would change what saved settings mean.
    static const std::vector<std::string> choices{"Standard", "Dithered", "Optimal",
                                                  "Best quality"};
    return choices;
}

const std::vector<std::string>& DitherChoices() {
    static const std::vector<std::string> choices{"None", "Floyd-Steinberg", "Ordered 4x4",
                                                  "Ordered 8x8"};
    return choices;
}

ConversionPage OpenConversionPage() {
    const ConvertSettings& convert = Settings.convert;
    ConversionPage page;
    page.maskColour = convert.maskColor;
    // The stored value is 1 / gamma; an infinite or unusable one shows gamma 1.
    double inverse = convert.gamma[1];
    // A stored 0.5 shows as gamma 2, slider 200. Zero, negative and non-finite values are replaced
    // before the division can use them.
    double gamma = std::isfinite(inverse) && inverse > 0 ? 1.0 / inverse : 1.0;
    page.gammaSlider = std::max(0, GammaSliderOf(gamma));
    page.gammaMax = std::max(300, page.gammaSlider);
    page.addSlider = std::clamp(static_cast<int>(std::lround(convert.add[1])), -255, 255);
    page.whiteSlider = std::clamp(static_cast<int>(std::lround(convert.alpha[1])), -255, 255);
    // The setting holds the shade count less one: 255 stored shows as 256, and ConversionPageOk
    // subtracts the one again.
    page.shadesSlider = std::clamp(convert.shades + 1, 2, 256);
    page.method =
        std::clamp(convert.mode, 0, static_cast<int>(ConversionMethodChoices().size()) - 1);
    page.dither = std::clamp(convert.dither, 0, static_cast<int>(DitherChoices().size()) - 1);
    ConversionSlidersMoved(page);
    // Recorded only after the texts are formatted, so both sides of the later comparison are
    // rounded alike. A stored 0.45 shows as "2.22"; left untouched it stays 0.45 instead of
    // becoming 1 / 2.22.
    page.openedGamma = page.gammaText;
    page.openedAdd = page.addText;
    page.openedWhite = page.whiteText;
    return page;
}

void ConversionSlidersMoved(ConversionPage& page) {
    page.gammaText = GammaText(page.gammaSlider);
    page.addText = std::to_string(page.addSlider);
    page.whiteText = std::to_string(page.whiteSlider);
    page.shadesText = std::to_string(page.shadesSlider);
}

void ConversionEditsChanged(ConversionPage& page) {
    int gamma = GammaSliderOf(ParseReal(page.gammaText.c_str()));
    // The maximum has to grow before the clamp below: "4.50" raises 300 to 450, and the slider can
    // then reach it. A smaller number typed later does not lower it again.
    if (gamma > page.gammaMax) {
        page.gammaMax = gamma;
    }
    page.gammaSlider = std::clamp(gamma, 0, page.gammaMax);
    // Only the slider is clamped and the text stays as typed. With "300" the slider stops at 255,
    // but ConversionPageOk still sees 300 and leaves the stored addition alone.
    page.addSlider = std::clamp(DecimalValue(page.addText), -255, 255);
    page.whiteSlider = std::clamp(DecimalValue(page.whiteText), -255, 255);
    page.shadesSlider = std::clamp(DecimalValue(page.shadesText), 2, 256);
}

void ConversionPageDefaults(ConversionPage& page) {
    page.gammaMax = 300;
    page.gammaSlider = 100;
    page.addSlider = 0;
    page.whiteSlider = 0;
    page.shadesSlider = 256;
    page.method = 0;
    page.dither = 0;
    page.defaultsPressed = true;
    // Needed because OK reads the texts: without it the old numbers would still be stored.
    ConversionSlidersMoved(page);
}

void ConversionPageOk(const ConversionPage& page) {
    ConvertSettings& convert = Settings.convert;
    convert.maskColor = page.maskColour;
    double gamma = ParseReal(page.gammaText.c_str());
    int add = DecimalValue(page.addText);
    int white = DecimalValue(page.whiteText);
    int shades = DecimalValue(page.shadesText);
    // "Defaults" counts as an edit even when the text ends up the same, so channels that differ
    // from the green one shown are reset too.
    auto edited = [&page](const std::string& text, const std::string& opened) {
        return page.defaultsPressed || text != opened;
    };
    for (int c = 0; c < 3; ++c) {
        if (gamma > 0 && edited(page.gammaText, page.openedGamma)) {
            convert.gamma[c] = 1.0 / gamma;
        }
        if (InRange(add, -255, 255) && edited(page.addText, page.openedAdd)) {
            convert.add[c] = add;
        }
        if (InRange(white, -255, 255) && edited(page.whiteText, page.openedWhite)) {
            convert.alpha[c] = white;
        }
    }
    // Unlike the effects above, an out-of-range count is not ignored: it becomes 256, stored as
    // 255.
    convert.shades = (InRange(shades, 2, 256) ? shades : 256) - 1;
    // Takes no arguments, so the new effects and shades must already be in Settings when it runs.
    BuildColourTables();
    convert.mode = page.method;
    convert.dither = page.dither;
}

AdvancedConversionPage OpenAdvancedConversionPage() {
    const ConvertSettings& convert = Settings.convert;
    AdvancedConversionPage page;
    page.shadesBefore = convert.shadesBefore != 0;
    page.fastPalReduction = convert.fastPalReduction != 0;
    page.palReducPost = convert.palReducPost != 0;
    page.truncate = convert.truncate != 0;
    page.useMaxColors = convert.useMaxColors != 0;
    page.emulGBA = page.openedEmulGBA = Settings.system.emulGBA != 0;
    page.firstTileEmpty = convert.firsttileempty != 0;
    page.mirrorTiles = convert.flip != 0;
    page.maxPrecision = std::to_string(convert.maxPrecision);
    // The range stretches to a larger stored value: 4000 gives a trackbar of 0 to 4000, where a
    // fixed 2500 would cut the position short.
    page.colorizationMax = std::max(2500, convert.colorization);
    page.colorization = std::clamp(convert.colorization, 0, page.colorizationMax);
    // Shows the stored number unclamped. OK saves this text, so a value outside the trackbar's
    // range survives an untouched page.
    page.colorizationText = std::to_string(convert.colorization);
    return page;
}

void ColorizationSliderMoved(AdvancedConversionPage& page) {
    page.colorizationText = std::to_string(page.colorization);
}

void ColorizationEditLeft(AdvancedConversionPage& page) {
    int value = DecimalValue(page.colorizationText);
    if (value > page.colorizationMax && value >= 2500) {
        page.colorizationMax = value;
    }
    page.colorization = std::clamp(value, 0, page.colorizationMax);
}

void AdvancedConversionDefaults(AdvancedConversionPage& page) {
    page.shadesBefore = false;
    page.fastPalReduction = true;
    page.palReducPost = true;
    page.truncate = false;
    page.useMaxColors = false;
    page.emulGBA = true;
    page.emulGBADefaults = true;
    page.firstTileEmpty = false;
    page.mirrorTiles = false;
    page.maxPrecision = "512";
}

void ShowColorizationInfos() {
    ShowMessageBox(
        "Infos about colourization",
        "Tessellatrix includes an algorithm that can create a serie of optimized palettes from an "
        "image, and associate each map block to one of these palettes. This cursor controls the "
        "differences between the generated palettes. More to the left it is, more the palettes "
        "will be near one from the other, more to the right it is, more they will be coloured "
        "and different, which can create a \"blocky\" effect when the differences between two "
        "tiles that use different palettes are too big for the image to seem smooth and "
        "uniform.",
        MsgButtons::Ok, MsgIcon::Information);
}

void AdvancedConversionOk(const AdvancedConversionPage& page) {
    ConvertSettings& convert = Settings.convert;
    convert.shadesBefore = page.shadesBefore;
    convert.fastPalReduction = page.fastPalReduction;
    convert.palReducPost = page.palReducPost;
    convert.truncate = page.truncate;
    convert.useMaxColors = page.useMaxColors;
    StoreEmulGba(page);
    convert.firsttileempty = page.firstTileEmpty;
    convert.flip = page.mirrorTiles;
    convert.maxPrecision = DecimalValue(page.maxPrecision);
    // Taken from the edit, not the trackbar, so a typed number counts even if ColorizationEditLeft
    // has not run for it.
    convert.colorization = DecimalValue(page.colorizationText);
    BuildColourTables();
}
