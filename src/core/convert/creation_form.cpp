#include "convert/creation_form.h"

#include <new>

#include "base/file_io.h"
#include "base/host.h"
#include "base/paths.h"
#include "base/settings.h"
#include "convert/colour_tables.h"
#include "convert/conversion_c_names.h"
#include "convert/conversion_command_state.h"
#include "convert/image_loading.h"
#include "convert/set_ownership.h"
#include "convert/tile_conversion.h"
#include "convert/work_bitmap.h"
#include "formats/c_identifier.h"
#include "formats/element_files.h"
#include "formats/models.h"
#include "formats/object_list.h"
#include "formats/output_format.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "project/project_file.h"

std::function<void()> ConfirmCreationForm;

namespace {
void Oops(const std::string& text) {
    ShowMessageBox("Oops...", text, MsgButtons::Ok, MsgIcon::Error);
}

// The n-th record of that type, or -1 when the list has no such entry.
int NthElement(int32_t type, int choice) {
    std::vector<int> indices = ElementsOfType(type);
    if (choice < 0 || choice >= static_cast<int>(indices.size())) {
        return -1;
    }
    return indices[static_cast<size_t>(choice)];
}

const Element* NthRecord(int32_t type, int choice) {
    int index = NthElement(type, choice);
    return index >= 0 ? &Project[index] : nullptr;
}

bool Paletted(int mode) {
    const Platform& platform = CurrentPlatform();
    return mode >= 0 && mode < static_cast<int>(platform.modes.size()) &&
           platform.modes[static_cast<size_t>(mode)].paletteKind != PALETTE_DIRECT;
}

Element NewRecord(ElementType type, const std::string& file, const std::string& base) {
    Element record;
    record.flags = type;
    record.file = file;
    record.base = base;
    record.name = ElementNameFromPath(file);
    return record;
}

// The path without the extension of its file name.
std::string WithoutLastExtension(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path;
    }
    return path.substr(0, dot);
}

void ApplyBlockSize(const BlockSizeList& list) {
    int width = 8, height = 8;
    BlockSizeOf(list, width, height);
    Settings.convert.tilex = width;
    Settings.convert.tiley = height;
}

// Checks the C name and the colours and loads the source into PreviewBitmap; false after saying
// why.
bool PrepareImageConversion(const ImageForm& form, int& colours, ConversionParameters& parameters) {
    if (!form.cName.empty() && !IsCIdentifier(form.cName)) {
        Oops(NotACIdentifierText(form.cName));
        return false;
    }
    const Platform& platform = CurrentPlatform();
    if (form.colourMode < 0 || form.colourMode >= static_cast<int>(platform.modes.size())) {
        return false;
    }
    const ColourMode& mode = platform.modes[static_cast<size_t>(form.colourMode)];
    colours = DecimalValue(form.colours);
    if (mode.paletteKind != PALETTE_DIRECT && (colours < 1 || colours > mode.maxColours)) {
        Oops("The entered color number is invalid.");
        return false;
    }
    Platforms.currentMode = form.colourMode;
    BuildColourTables();
    int32_t width = 0, height = 0;
    if (!LoadImageFile(PreviewBitmap, ResolvePath(form.source), width, height)) {
        ShowMessageBox("Error", "Unable to load the specified bitmap file", MsgButtons::Ok,
                       MsgIcon::Error);
        return false;
    }
    parameters.sourceWidth = width;
    parameters.sourceHeight = height;
    return true;
}

// A file of another element's set is replaced only when the person says so (No is the default).
bool MayReplace(const std::vector<ForeignSetFile>& foreign) {
    return foreign.empty() ||
           ShowMessageBox("Oops...", FormQuestionText(foreign), MsgButtons::YesNo, MsgIcon::Warning,
                          1) == MsgAnswer::Yes;
}

// Runs the conversion, then its elements join the project (the palette in modes with one, the
// map when one was made). The table has room for them before the files are replaced, so that
// files once written are also listed when memory is short.
template <typename Convert>
bool ConvertAndAdd(ConversionJob& job, const ImageForm& form, Convert convert) {
    if (!MayReplace(FilesOfOtherSets(job))) {
        return false;
    }
    Project.records.reserve(Project.records.size() + 3);
    std::vector<Element> added = {job.target()};
    if (Paletted(form.colourMode)) {
        added.push_back(job.palette());
    }
    if (job.target().Type() == TYPE_MOSAIQUE && job.parameters.makeMap) {
        added.push_back(job.map());
    }
    const std::vector<std::string> notices = CNameNotices(added, job.cNames);
    if (convert() != ConversionFailure::None) {
        return false;
    }
    for (Element& record : added) {
        AddElement(std::move(record));
    }
    SayCNameNotices(notices);
    return true;
}

// The job's records: the chosen existing elements' files, or the form's destinations.
bool FillImageJob(ConversionJob& job, const ImageForm& form, ElementType targetType,
                  bool withTileset) {
    int palette = form.existingPalette != FORM_UNCHECKED && Paletted(form.colourMode)
                      ? NthElement(TYPE_PALETTE, form.paletteChoice)
                      : -1;
    int tileset = withTileset && form.existingTileset != FORM_UNCHECKED
                      ? NthElement(TYPE_MOSAIQUE, form.tilesetChoice)
                      : -1;
    if ((form.existingPalette != FORM_UNCHECKED && Paletted(form.colourMode) && palette < 0) ||
        (withTileset && form.existingTileset != FORM_UNCHECKED && tileset < 0)) {
        Oops("The project holds no such element to start from.");
        return false;
    }
    job.target() =
        NewRecord(targetType, tileset >= 0 ? Project[tileset].file : form.targetFile, form.source);
    job.palette() = NewRecord(TYPE_PALETTE, palette >= 0 ? Project[palette].file : form.paletteFile,
                              form.source);
    job.map() = NewRecord(TYPE_CARTE, form.mapFile, form.source);
    ConversionParameters& parameters = job.parameters;
    parameters.useExistingPalette = palette >= 0;
    parameters.sharePalette = form.existingPalette == FORM_CHECKED;
    parameters.useExistingTileset = tileset >= 0;
    parameters.reuseTiles = form.existingTileset == FORM_CHECKED;
    // The form's C name is the new data's; an element started from keeps the name it declares.
    ConversionCNames& names = job.cNames;
    (targetType == TYPE_BITMAP ? names.bitmap : names.tileset) = tileset >= 0 ? "" : form.cName;
    names.palette = palette >= 0 ? "" : form.cName;
    names.map = form.cName;
    return true;
}

template <typename Run>
bool Guarded(Run run) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        return false;  // a conversion that runs out of memory ends silently
    }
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
    return choice >= 1 && choice <= 4 ? 64 << choice : 0;
}

std::vector<int> ElementsOfType(int32_t type) {
    std::vector<int> indices;
    for (int i = 0; i < Project.count(); ++i) {
        if (!Project[i].IsFolder() && Project[i].Type() == type) {
            indices.push_back(i);
        }
    }
    return indices;
}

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
    if (!Paletted(mode)) {
        return {};
    }
    return std::to_string(CurrentPlatform().modes[static_cast<size_t>(mode)].paletteEntries);
}

BlockSizeList NewBlockSizeList() {
    BlockSizeList list;
    int x = Settings.convert.tilex, y = Settings.convert.tiley;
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
    list.previous = 3;
}

void BlockSizeOf(const BlockSizeList& list, int& width, int& height) {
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
    if (x % 8 != 0 || y % 8 != 0) {
        Oops("The blocks dimensions must be a multiple of 8 to work on the GBA ;-)");
        return false;
    }
    if (x < 8 || x > 64 || y < 8 || y > 64) {
        Oops("The entered size is too big or too small.\n8<=Taille(x;y)<=64");
        return false;
    }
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
    Settings.convert.tilex = width = x;
    Settings.convert.tiley = height = y;
    return true;
}

ImageForm NewImageForm() {
    ImageForm form;
    form.colourMode = Platforms.currentMode;
    form.colours = ColoursTextForMode(form.colourMode);
    form.blockSize = NewBlockSizeList();
    return form;
}

ImageFormEnables ImageFormState(const ImageForm& form) {
    ImageFormEnables state;
    bool paletted = Paletted(form.colourMode);
    state.colours = paletted;
    state.existingPaletteBox = paletted && !ElementsOfType(TYPE_PALETTE).empty();
    state.existingTilesetBox = ProjectHasTileset();
    state.paletteList = paletted && form.existingPalette != FORM_UNCHECKED;
    state.paletteDestination = paletted && form.existingPalette == FORM_UNCHECKED;
    state.tilesetList = form.existingTileset != FORM_UNCHECKED;
    state.tilesetDestination = form.existingTileset == FORM_UNCHECKED;
    state.mapOptions = form.makeMap;
    state.mapSize = form.makeMap && CurrentPlatform().sizeListFlag != 0;
    return state;
}

void ChooseColourMode(ImageForm& form, int mode) {
    form.colourMode = mode;
    form.colours = ColoursTextForMode(mode);
}

void SetFormSource(ImageForm& form, const std::string& relativePath, bool tilemap) {
    form.source = relativePath;
    std::string base = WithoutLastExtension(relativePath);
    if (tilemap) {
        form.targetFile = base + ".til.c";
        form.mapFile = base + ".map.c";
    } else {
        form.targetFile = base + ".bmp.c";
    }
    form.paletteFile = base + ".pal.c";
    form.cName = CNameOfSource(relativePath);
}

std::string CNameOfSource(const std::string& source) {
    return CIdentifierFrom(ElementNameFromPath(source));
}

std::pair<std::string, std::string> SourceImageFilter() {
    return {"Image files (.bmp, .png, .jpg, .gif, .tif)", "*.bmp;*.png;*.jpg;*.gif;*.tif"};
}

bool RunTilemapForm(ImageForm& form) {
    return Guarded([&form] {
        int colours = 0;
        ConversionJob job;
        ConversionParameters& parameters = job.parameters;
        if (!PrepareImageConversion(form, colours, parameters)) {
            return false;
        }
        ApplyBlockSize(form.blockSize);
        parameters.tileWidth = Settings.convert.tilex;
        parameters.tileHeight = Settings.convert.tiley;
        int size = MapSizePixels(form.mapSize);
        if (size == 0 && (parameters.sourceWidth % parameters.tileWidth != 0 ||
                          parameters.sourceHeight % parameters.tileHeight != 0)) {
            if (ShowMessageBox("Oops",
                               "The bitmap dimensions (height and width) should be multiple of "
                               "8.\nEdges will be filled with color 0...",
                               MsgButtons::OkCancel, MsgIcon::Warning) != MsgAnswer::Ok) {
                return false;
            }
        }
        parameters.destWidth = size;
        parameters.destHeight = size;
        parameters.makeMap = form.makeMap;
        parameters.optimizeTiles = form.optimizeTiles;
        parameters.mirrorTiles = Settings.convert.flip != 0;
        parameters.mapType = form.mapType;
        if (!FillImageJob(job, form, TYPE_MOSAIQUE, true)) {
            return false;
        }
        PreparePlatformWrite();
        return ConvertAndAdd(job, form, [&] { return ConvertTiles(job, colours); });
    });
}

bool RunSimpleImageForm(ImageForm& form) {
    return Guarded([&form] {
        int colours = 0;
        ConversionJob job;
        if (!PrepareImageConversion(form, colours, job.parameters) ||
            !FillImageJob(job, form, TYPE_BITMAP, false)) {
            return false;
        }
        PreparePlatformWrite();
        return ConvertAndAdd(job, form, [&] { return ConvertBitmap(job, colours); });
    });
}

GiantMapForm NewGiantMapForm() {
    GiantMapForm form;
    form.blockSize = NewBlockSizeList();
    return form;
}

bool RunGiantMapForm(GiantMapForm& form) {
    return Guarded([&form] {
        Element record = NewRecord(TYPE_CARTE, form.file, form.file);
        int width = DecimalValue(form.widthText);
        int height = DecimalValue(form.heightText);
        if (width < 1 || height < 1) {
            Oops("The table size is invalid.");
            return false;
        }
        const Element* tileset = NthRecord(TYPE_MOSAIQUE, form.tilesetChoice);
        if (!MayReplace(ElementsOfFile(record.file, TYPE_CARTE))) {
            return false;
        }
        ApplyBlockSize(form.blockSize);
        std::vector<uint32_t> cells(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        PreparePlatformWrite();
        ElementFormat format = CurrentElementFormat();
        format.mapType = form.mapType;
        const std::vector<std::string> notices = CNameNotices({record.name});
        if (!SaveMap(format, record, tileset, cells, width, height)) {
            return false;
        }
        AddElement(record);
        SayCNameNotices(notices);
        return true;
    });
}

ObjectListForm NewObjectListForm() {
    ObjectListForm form;
    form.modelChoice = Models.current;
    form.blockSize = NewBlockSizeList();
    return form;
}

std::string ListFileFromDialog(const std::string& relativePath) {
    return EnsureExtension(relativePath, ".lst.c");
}

bool RunObjectListForm(ObjectListForm& form) {
    return Guarded([&form] {
        Element record = NewRecord(TYPE_LISTE, form.file, form.file);
        const Element* tileset = NthRecord(TYPE_MOSAIQUE, form.tilesetChoice);
        if (!MayReplace(ElementsOfFile(record.file, TYPE_LISTE))) {
            return false;
        }
        ApplyBlockSize(form.blockSize);
        if (form.modelChoice < 0 || form.modelChoice >= static_cast<int>(Models.models.size())) {
            return false;
        }
        ParamModel& model = Models.models[static_cast<size_t>(form.modelChoice)];
        ComputeRecordSize(model);
        ObjectList list;
        list.recordSize = model.recordSize;
        list.count = 0;
        list.modelName = model.name;
        list.typeName = Formats.templates.typesd;
        PreparePlatformWrite();
        const std::vector<std::string> notices = CNameNotices({record.name});
        if (!SaveObjectList(CurrentElementFormat(), record, tileset, list)) {
            return false;
        }
        AddElement(record);
        SayCNameNotices(notices);
        return true;
    });
}

bool ProjectHasTileset() {
    return !ElementsOfType(TYPE_MOSAIQUE).empty();
}
