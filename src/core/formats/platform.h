// The platform descriptor: everything that depends on the target console goes through one
// Platform record (its colour modes, palette size, map entry bit fields, options page, project
// file lines and the ten element file handlers). Other subsystems never name the console; they
// ask the current platform and its current colour mode.
//
// The platform table is built once at start-up and never grows afterwards, so pointers to its
// records stay valid for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/element_format.h"
#include "formats/element_reading.h"

struct Element;  // the project's element record (project/)

// How one colour is stored in memory by a colour mode.
struct ChannelFormat {
    int32_t bytesPerColour = 0;
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t reserved = 0;  // always 0
};

// Adjusts one colour (bytes blue, green, red, alpha) for a mode that needs it; none on the GBA.
using ColourHook = uint32_t (*)(uint32_t colour);

// Palette kinds of a colour mode.
constexpr int32_t PALETTE_DIRECT = 0;  // direct colour: pixels hold colours, no palette
constexpr int32_t PALETTE_SINGLE = 1;  // one palette indexed by the pixel
constexpr int32_t PALETTE_BANKED = 2;  // several palettes of one bank each (per-tile bank)

struct ColourMode {
    std::string longName;                  // shown in lists: "4 bits (16 col.)"
    std::string shortName;                 // used in commands and files: "4"
    int32_t bits = 0;                      // bits per pixel of the stored data (4, 8, 15, 32)
    int32_t paletteKind = PALETTE_DIRECT;  // one of PALETTE_*: whether pixels index a palette
    // Non-zero: the mask colour (convert.maskColor) becomes transparent in this mode.
    int32_t maskColour = 0;
    // Non-zero: palettes are cut in 16-colour banks and a tile's colours stay inside one bank.
    int32_t bankAligned = 0;
    int32_t maxColours = 0;      // most colours a conversion may produce (0: no palette)
    int32_t coloursPerBank = 0;  // colours in one palette bank (0: no banks)
    int32_t paletteEntries = 0;  // entries of the palette written for one image (0: none)
    // Non-zero: colour 0 of each palette (bank) is reserved for transparency.
    int32_t firstTransparent = 0;
    ColourHook colourHook = nullptr;  // the mode's colour adjustment, or none
    ChannelFormat channels;
};

// Bit fields of one map entry. A field the map type lacks has mask 0 and shift 32.
struct MapEntryLayout {
    uint32_t valueMask = 0;
    uint32_t paletteMask = 0;
    uint32_t paletteShift = 32;
    uint32_t hMirrorMask = 0;
    uint32_t hMirrorShift = 32;
    uint32_t vMirrorMask = 0;
    uint32_t vMirrorShift = 32;
};

// In-memory element data shared by the handlers (all 32-bit words, bytes blue, green, red,
// alpha for colours): a palette of up to 256 entries; tilesets as 64 values per 8x8 tile in row
// order; maps as one entry per cell, rows one after another, laid out by the map type of their
// format; bitmaps one value per pixel.
using PaletteEntries = std::array<uint32_t, 256>;

struct ObjectList;  // formats/object_list.h

// Element file handlers. Each takes the format of its file (element_format.h): a writer writes
// in it, a loader reads with it where the file declares nothing and gives back what the file
// declares (element_reading.h). Pixel and map buffers: an empty vector is allocated by the
// loader; a non-empty one is filled within its size. A loader that fails says why and returns
// a reading that is not `read`; a writer returns false when the file could not be written (its
// message said why).
using LoadPaletteHandler = ElementReading (*)(const ElementFormat& format, PaletteEntries& palette,
                                              const std::string& file);
using LoadTilesetHandler = ElementReading (*)(const ElementFormat& format, PaletteEntries* palette,
                                              std::vector<uint32_t>& pixels,
                                              const std::string& file, bool rawColours);
// Loads the map element's file, its tileset and that tileset's palette.
using LoadMapHandler = ElementReading (*)(const ElementFormat& format, PaletteEntries* palette,
                                          std::vector<uint32_t>& tilesetPixels,
                                          std::vector<uint32_t>& map, const Element& element);
// Loads the list element's file into `list`, and its tileset and palette.
using LoadListHandler = ElementReading (*)(const ElementFormat& format, PaletteEntries* palette,
                                           std::vector<uint32_t>& tilesetPixels, ObjectList& list,
                                           const Element& element);
using LoadBitmapHandler = ElementReading (*)(const ElementFormat& format, PaletteEntries* palette,
                                             std::vector<uint32_t>& pixels, const std::string& file,
                                             bool rawColours);
using SavePaletteHandler = bool (*)(const ElementFormat& format, const Element& element,
                                    std::span<const uint32_t> palette);  // size = entries
using SaveTilesetHandler = bool (*)(const ElementFormat& format, const Element& element,
                                    const Element* paletteElement, std::span<const uint32_t> pixels,
                                    int tileCount);
using SaveMapHandler = bool (*)(const ElementFormat& format, const Element& element,
                                const Element* tilesetElement, std::span<const uint32_t> map,
                                int width, int height);
using SaveListHandler = bool (*)(const ElementFormat& format, const Element& element,
                                 const Element* linkedElement, const ObjectList& list);
using SaveBitmapHandler = bool (*)(const ElementFormat& format, const Element& element,
                                   const Element* paletteElement, std::span<const uint32_t> pixels,
                                   int width, int height);

struct Platform;

// onEvent codes.
constexpr int PLATFORM_EVENT_INIT = 0;      // once at start-up for every platform
constexpr int PLATFORM_EVENT_SELECTED = 1;  // the platform becomes current
constexpr int PLATFORM_EVENT_LEFT = 2;      // the platform stops being current

// onOptions codes: bit 0x8000 asks whether a page exists; bits 0x7000 give the page kind; the
// element form adds its element type in the low byte.
constexpr int OPTIONS_QUERY = 0x8000;
constexpr int OPTIONS_KIND_MASK = 0x7000;
constexpr int OPTIONS_PLATFORM_PAGE = 0x1000;  // the Platforms dialog's "Options..."
constexpr int OPTIONS_ELEMENT_PAGE = 0x2000;   // the page of an element being created

using PlatformEventHook = void (*)(int code, Platform* platform);
// Returns 1 when the platform has (query) or showed the page; modeIndex points at a colour mode
// index or at -1.
using PlatformOptionsHook = int (*)(int code, int32_t* modeIndex);
// Appends the platform's lines of the project file to `out` (LF line ends).
using PlatformSaveProjectHook = void (*)(int code, std::string& out);
using PlatformHook = void (*)();

struct Platform {
    std::string name;  // compared byte for byte
    // Non-zero: the element form enables its size list together with the map options.
    int32_t sizeListFlag = 0;
    int32_t modeCount = 0;
    int32_t defaultMode = 0;  // colour mode selected when the platform starts
    std::vector<ColourMode> modes;
    int32_t paletteSize = 0;
    std::array<MapEntryLayout, 3> mapLayouts;  // by map type (MAP_TYPE_*)
    PlatformEventHook onEvent = nullptr;
    PlatformOptionsHook onOptions = nullptr;
    PlatformSaveProjectHook onSaveProject = nullptr;
    PlatformHook reserved = nullptr;
    // Called before conversions and the element form write element files.
    PlatformHook prepareWrite = nullptr;
    LoadPaletteHandler loadPalette = nullptr;
    LoadTilesetHandler loadTileset = nullptr;
    LoadMapHandler loadMap = nullptr;
    LoadListHandler loadList = nullptr;
    LoadBitmapHandler loadBitmap = nullptr;
    SavePaletteHandler savePalette = nullptr;
    SaveTilesetHandler saveTileset = nullptr;
    SaveMapHandler saveMap = nullptr;
    SaveListHandler saveList = nullptr;
    SaveBitmapHandler saveBitmap = nullptr;
};

struct PlatformState {
    std::vector<Platform> platforms;  // the platform table, built at start-up
    Platform* current = nullptr;      // the current platform
    int currentMode = 0;              // index of the current colour mode in current->modes
    // Told when the current platform changes, so the main window refreshes what depends on it.
    void (*onPlatformChanged)() = nullptr;
};

extern PlatformState Platforms;

// Builds the platform table (the GBA only) with empty handler slots. Called by
// ResetProgramState; the element file subsystem fills the ten handler slots of each record from
// its own reset, which runs after this one (GbaPlatform() gives the GBA's record).
void ResetPlatforms();
// Start-up: every platform's onEvent(PLATFORM_EVENT_INIT).
void InitPlatforms();
// Makes `platform` current when it is not already: old onEvent(LEFT, new), new onEvent(SELECTED,
// new), then onPlatformChanged.
void SelectPlatform(Platform* platform);
// Start-up steps of the platforms: InitPlatforms, SelectPlatform of the first record, current
// colour mode = its defaultMode. The colour tables are built right after by their own step.
void StartPlatforms();

// The platform whose name equals `name` exactly, or none.
Platform* FindPlatform(const std::string& name);

Platform& CurrentPlatform();
const ColourMode& CurrentColourMode();
// The bit fields of a format's map entries (tile number, mirror and bank bits): the current
// platform's layout for its map type (the text layout for a type it lacks).
const MapEntryLayout& EntryLayoutOf(const ElementFormat& format);

// The `plateforme`/`platform` statement: selects the platform named by the quoted text; a name
// that matches none gives "The specified platform doesn't exist: %s". No quoted text: nothing.
void PlatformStatement(const char* arguments);

// The project file's platform lines: "  Platform = \"name\"\n" for the current platform, then
// every platform's onSaveProject lines.
std::string PlatformProjectLines();

// The current platform's prepareWrite, when it has one.
void PreparePlatformWrite();

// The Platforms dialog: a list of the platforms' names in table order with the current one
// selected, "Options..." (enabled when the selected platform has a platform page) and "OK".
std::vector<std::string> PlatformNames();
int CurrentPlatformIndex();
bool PlatformHasOptionsPage(int index);
// "Options...": the selected platform's onOptions(OPTIONS_PLATFORM_PAGE, pointer to -1).
void ShowPlatformOptionsPage(int index);
// "OK" or a double click: selects the platform and returns 1 (the dialog closes with 1); with no
// selection (-1) nothing happens and 0 is returned.
int ConfirmPlatformsDialog(int index);
