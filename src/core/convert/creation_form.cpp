/*
 * Holds the rules behind the creation forms: what their lists offer, which controls are enabled,
 * and how a choice or a picked file changes the form's values. The state lives in the ImageForm
 * and BlockSizeList that the caller passes in, while the project, platform and settings are read
 * afresh at each call. Nothing derived is cached, so ImageFormState has to be asked again after a
 * change. For a block size of one's own, ChooseBlockSize returns true, the dialog's texts go
 * through TileSizeDialogOk, and then StoreCustomBlockSize or CancelBlockSize settles the list.
 */
#include "convert/creation_form.h"

#include "base/host.h"
#include "base/paths.h"
#include "base/settings.h"
#include "convert/conversion_command_state.h"
#include "convert/creation_form_support.h"
#include "convert/image_set.h"
#include "formats/c_identifier.h"
#include "formats/platform.h"
#include "project/elements.h"

// Empty until a form installs it. Calling an empty std::function throws, so a caller has to test
// it first.
std::function<void()> ConfirmCreationForm;

namespace {
// The path without the extension of its file name.
std::string WithoutLastExtension(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "maps.v2/level" comes back whole. Only
    // the last extension goes: "maps/level.til.png" gives "maps/level.til".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path;
    }
    return path.substr(0, dot);
}
}  // namespace

const std::vector<std::string>& MapTypeChoices() {
    static const std::vector<std::string> choices{"Rotation (8 bits)", "Text (16 bits)",
                                                  "Extended (32 bits)"};
    return choices;
}

const std::vector<std::string>& MapSizeChoices() {
    static const std::vector<std::string> choices{"Optimized", "128x128", "256x256", "512x512",
                                                  "1024x1024"};
    return choices;
}

int MapSizePixels(int choice) {
    // Choice 1 gives 64 << 1 = 128 and choice 4 gives 64 << 4 = 1024. A choice outside the list
    // gives 0, the same as "Optimized".
    return choice >= 1 && choice <= 4 ? 64 << choice : 0;
}

// The indices are positions in the project's table at the time of the call, so they should not be
// kept across a change of the project.
std::vector<int> ElementsOfType(int32_t type) {
    std::vector<int> indices;
    for (int i = 0; i < Project.count(); ++i) {
        if (!Project[i].IsFolder() && Project[i].Type() == type) {
            indices.push_back(i);
        }
    }
    return indices;
}

// Keeps the order of ElementsOfType, so that the position chosen in the list of names also finds
// the element's index there.
std::vector<std::string> ElementNamesOfType(int32_t type) {
    std::vector<std::string> names;
    for (int index : ElementsOfType(type)) {
        names.push_back(Project[index].name);
    }
    return names;
}

std::vector<std::string> ColourModeChoices() {
    std::vector<std::string> names;
    for (const ColourMode& mode : CurrentPlatform().modes) {
        names.push_back(mode.longName);
    }
    return names;
}

std::string ColoursTextForMode(int mode) {
    // Unless PalettedMode turns it down, the mode is used as an index below, so it has to be one
    // of the current platform's modes.
    if (!PalettedMode(mode)) {
        return {};
    }
    return std::to_string(CurrentPlatform().modes[static_cast<size_t>(mode)].paletteEntries);
}

BlockSizeList NewBlockSizeList() {
    BlockSizeList list;
    int x = Settings.convert.tilex, y = Settings.convert.tiley;
    // Square sizes without an item of their own, such as 64x64, and oblong ones such as 8x16 go to
    // the fourth item.
    if (x == y && (x == 8 || x == 16 || x == 32)) {
        list.selected = x == 8 ? 0 : x == 16 ? 1 : 2;
    } else {
        StoreCustomBlockSize(list, x, y);
    }
    list.previous = list.selected;
    return list;
}

bool ChooseBlockSize(BlockSizeList& list, int choice) {
    if (choice < 0 || choice > 3) {
        return false;
    }
    list.selected = choice;
    // The previous choice is left alone here, so that a cancelled dialog can return to it: from
    // 16x16 (1), choosing 3 leaves previous at 1, and CancelBlockSize selects 1 again.
    if (choice == 3) {
        return true;
    }
    list.previous = choice;
    return false;
}

void CancelBlockSize(BlockSizeList& list) {
    list.selected = list.previous;
}

void StoreCustomBlockSize(BlockSizeList& list, int width, int height) {
    list.customWidth = width;
    list.customHeight = height;
    list.items[3] = std::to_string(width) + "x" + std::to_string(height);
    list.selected = 3;
    // With the stored size as the previous choice too, opening the dialog again and cancelling
    // keeps that size.
    list.previous = 3;
}

void BlockSizeOf(const BlockSizeList& list, int& width, int& height) {
    // While the dialog has stored nothing, the fourth item falls through to the last line and
    // gives 8x8.
    if (list.selected == 3 && list.customWidth > 0) {
        width = list.customWidth;
        height = list.customHeight;
        return;
    }
    width = height = list.selected == 1 ? 16 : list.selected == 2 ? 32 : 8;
}

bool TileSizeDialogOk(const std::string& widthText, const std::string& heightText,
                      bool existingTileset, int& width, int& height) {
    int x = DecimalValue(widthText);
    int y = DecimalValue(heightText);
    // 0 and 72 are multiples of 8 and pass this test; the range test below stops them. A size such
    // as 12 gets this message.
    if (x % 8 != 0 || y % 8 != 0) {
        Oops("The blocks dimensions must be a multiple of 8 to work on the GBA ;-)");
        return false;
    }
    if (x < 8 || x > 64 || y < 8 || y > 64) {
        Oops("The entered size is too big or too small.\n8<=Taille(x;y)<=64");
        return false;
    }
    // Of the multiples of 8 still possible here, 24, 40, 48 and 56 lead to the question.
    auto editorSize = [](int v) { return v == 8 || v == 16 || v == 32 || v == 64; };
    if (!editorSize(x) || !editorSize(y)) {
        if (ShowMessageBox("Oops...",
                           "To pass with the editor, the width and the height must be one of "
                           "these values: 8, 16, 32, 64.\nIf they don't, the built-in editor "
                           "won't open your file, but it will still be usable on a real GBA.\n"
                           "Are you sure you want to use this format?",
                           MsgButtons::YesNo, MsgIcon::Warning, 1) != MsgAnswer::Yes) {
            return false;
        }
    }
    // Compares with the tile size still in force, so this has to come before the settings are
    // overwritten. One larger side is enough: 16x8 asks when the current size is 8x8.
    if (existingTileset && (x > Settings.convert.tilex || y > Settings.convert.tiley)) {
        if (ShowMessageBox("Oops...",
                           "Usually, when you convert the tiles to a greater format than the "
                           "base one, the result will be ugly (and false), because the tiles are "
                           "not correctly aligned (or they are optimized).\nAre you sure you want "
                           "to use this format?",
                           MsgButtons::YesNo, MsgIcon::Warning, 1) != MsgAnswer::Yes) {
            return false;
        }
    }
    // Settings and results change only after every check has passed, so a false return leaves them
    // as they were. The form's block size list is not touched here.
    Settings.convert.tilex = width = x;
    Settings.convert.tiley = height = y;
    return true;
}

ImageForm NewImageForm() {
    ImageForm form;
    form.colourMode = Platforms.currentMode;
    // Derived from the mode, which therefore has to be set first.
    form.colours = ColoursTextForMode(form.colourMode);
    form.blockSize = NewBlockSizeList();
    form.options = DefaultTileOptions();
    form.gameReady = DefaultGameReady();
    return form;
}

ImageFormEnables ImageFormState(const ImageForm& form) {
    ImageFormEnables state;
    bool paletted = PalettedMode(form.colourMode);
    state.colours = paletted;
    state.existingPaletteBox = paletted && !ElementsOfType(TYPE_PALETTE).empty();
    state.existingTilesetBox = ProjectHasTileset();
    // The third state counts as checked here. In a paletted mode either the list or the
    // destination is enabled, and in a direct colour mode neither is.
    state.paletteList = paletted && form.existingPalette != FORM_UNCHECKED;
    state.paletteDestination = paletted && form.existingPalette == FORM_UNCHECKED;
    state.tilesetList = form.existingTileset != FORM_UNCHECKED;
    state.tilesetDestination = form.existingTileset == FORM_UNCHECKED;
    state.mapOptions = form.options.makeMap;
    state.mapSize = form.options.makeMap && CurrentPlatform().sizeListFlag != 0;
    state.mapDestination = form.options.makeMap && SourceImages(form.source).size() < 2;
    return state;
}

void ChooseColourMode(ImageForm& form, int mode) {
    form.colourMode = mode;
    // Replaces whatever number of colours was typed before.
    form.colours = ColoursTextForMode(mode);
}

void SetFormSource(ImageForm& form, const std::string& relativePath, bool tilemap) {
    form.source = relativePath;
    const std::vector<std::string> images = SourceImages(relativePath);
    // Relies on SourceImages giving at least one entry. For "pics/a.png,pics/b.png" the base is
    // "pics/a", so the tileset becomes "pics/a.til.c".
    std::string base = WithoutLastExtension(images.front());
    if (tilemap) {
        form.targetFile = base + ".til.c";
        form.mapFile = images.size() > 1 ? "" : base + ".map.c";
    } else {
        // The map destination keeps its earlier value here, as a simple image makes no map.
        form.targetFile = base + ".bmp.c";
    }
    form.paletteFile = base + ".pal.c";
    form.cName = CNameOfSource(relativePath);
}

std::string FormSourceOfFiles(const std::vector<std::string>& relativePaths) {
    return ImageSetText(relativePaths);
}

std::string CNameOfSource(const std::string& source) {
    return CIdentifierFrom(ElementNameFromPath(SourceImages(source).front()));
}

std::pair<std::string, std::string> SourceImageFilter() {
    // The label and the pattern list the same extensions and have to be changed together.
    return {"Image files (.bmp, .png, .jpg, .gif, .tif)", "*.bmp;*.png;*.jpg;*.gif;*.tif"};
}

bool ProjectHasTileset() {
    return !ElementsOfType(TYPE_TILESET).empty();
}
