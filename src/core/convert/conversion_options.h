// The rules of the conversion options pages: the first page (mask colour, colour effects,
// shades, method), hosted by the creation forms' "More..." and by the options dialog, and the
// advanced page it swaps with ("Advanced >>" / "Advanced <<"). Each page reads the settings when
// it opens and stores them on OK; the widgets only show these values.
#pragma once

#include <string>
#include <vector>

#include "base/settings.h"

// "Standard", "Dithered", "Optimal", "Best quality" (convert.mode 0 to 3).
const std::vector<std::string>& ConversionMethodChoices();
// "None", "Floyd-Steinberg", "Ordered 4x4", "Ordered 8x8" (convert.dither 0 to 3).
const std::vector<std::string>& DitherChoices();

struct ConversionPage {
    Rgb8 maskColour;
    // Sliders: 100 x gamma (0 to gammaMax), addition and towards white (-255 to 255), shades
    // (2 to 256). The green channel stands for all three.
    int gammaSlider = 100, gammaMax = 300;
    int addSlider = 0, whiteSlider = 0, shadesSlider = 256;
    // The edits beside them: gamma as "%#.2f", the others as "%i".
    std::string gammaText, addText, whiteText, shadesText;
    int method = 0;
    int dither = 0;  // convert.dither; the Dithered method keeps its own diffusion
    // What the three effect edits showed when the page opened, and whether "Defaults" was
    // pressed: an effect whose edit is unchanged keeps its three channels as they are, so
    // per-channel values that a script set survive an OK of the options dialog.
    std::string openedGamma, openedAdd, openedWhite;
    bool defaultsPressed = false;
};

ConversionPage OpenConversionPage();
// A slider moved: the four edits are rewritten from the four sliders.
void ConversionSlidersMoved(ConversionPage& page);
// An edit changed: the sliders follow (the gamma slider's maximum grows to a larger value).
void ConversionEditsChanged(ConversionPage& page);
// "Defaults": gamma 1, no addition, no blend, 256 shades, "Standard", no dithering; the mask
// colour stays.
void ConversionPageDefaults(ConversionPage& page);
// OK: the mask colour; gamma when above 0; addition and towards white when from -255 to 255
// (each only when its edit changed or "Defaults" was pressed); shades from 2 to 256, else 256;
// then the colour tables are rebuilt and the method and the dithering stored.
void ConversionPageOk(const ConversionPage& page);

struct AdvancedConversionPage {
    bool shadesBefore = false;
    bool truncate = false;  // shown, not editable
    bool useMaxColors = false;
    // "GBA bits emulation (global)": shown ticked until a person or a project turns it off. OK
    // stores it only when the box changed (or after "Defaults"): an unchanged box keeps
    // system.emulGBA as it was, unset included (each map type's own start-up rule).
    bool emulGBA = true;
    bool openedEmulGBA = true;
    bool emulGBADefaults = false;  // "Defaults" pressed: a ticked box unsets system.emulGBA
    bool firstTileEmpty = false;
    bool mirrorTiles = false;  // convert.flip: tiles that mirror an earlier one stored once
    bool fastPalReduction = true;
    bool palReducPost = true;
    std::string maxPrecision;
    int colorization = 0;  // the trackbar, 0 to colorizationMax
    int colorizationMax = 2500;
    std::string colorizationText;
};

AdvancedConversionPage OpenAdvancedConversionPage();
// The trackbar moved: its position goes into the edit.
void ColorizationSliderMoved(AdvancedConversionPage& page);
// The edit was left: the trackbar takes the number typed, its range growing to it.
void ColorizationEditLeft(AdvancedConversionPage& page);
// "Defaults": the boxes and the precision (512); the colorization stays.
void AdvancedConversionDefaults(AdvancedConversionPage& page);
// "Infos": the box about colourization.
void ShowColorizationInfos();
void AdvancedConversionOk(const AdvancedConversionPage& page);
