// The rules of the element creation forms of the main window's panel: what each form lists,
// which controls a choice enables, the tile size dialog, and what "Ok!" checks, converts or
// writes and adds to the project. The forms themselves only show these values and hand the
// person's edits back; scripts reach the same values through the form's control identifiers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "convert/conversion_request.h"

// The state of a three-state box as scripts and the rules see it.
constexpr int FORM_UNCHECKED = 0;
constexpr int FORM_CHECKED = 1;  // share the palette / reuse the tiles
constexpr int FORM_THIRD = 2;    // start from the element without sharing or reusing

// Control identifiers the script statements name (text-01..., check-..., combo-...).
constexpr int32_t FORM_TEXT_1 = 1;  // source image, or the file to create
constexpr int32_t FORM_TEXT_2 = 2;  // tileset or bitmap destination, or the table width
constexpr int32_t FORM_TEXT_3 = 3;  // palette destination, or the table height
constexpr int32_t FORM_TEXT_4 = 4;  // map destination
constexpr int32_t FORM_TEXT_5 = 5;  // number of colours
constexpr int32_t FORM_CHECK_PALETTE = 11;
constexpr int32_t FORM_CHECK_MAP = 12;
constexpr int32_t FORM_CHECK_TILESET = 13;
constexpr int32_t FORM_CHECK_OPTIMIZE = 14;
constexpr int32_t FORM_CHECK_16 = 15;    // accepted; no control answers to it
constexpr int32_t FORM_RADIO_TEXT = 16;  // accepted; no control answers to it
constexpr int32_t FORM_RADIO_ROTATION = 17;
constexpr int32_t FORM_COMBO_PALETTE = 21;
constexpr int32_t FORM_COMBO_TILESET = 22;
constexpr int32_t FORM_COMBO_TILES = 23;  // block size
constexpr int32_t FORM_COMBO_MAP = 24;    // map type
constexpr int32_t FORM_COMBO_SIZE = 25;   // map size
// The tree statements (tree-tilesets, tree-maps, tree-bitmaps) carry the category's element
// type (TYPE_TILESET, TYPE_MAP, TYPE_BITMAP) as their identifier.

// Installed by the form while it exists: the script's `ok` confirms it. Without it (no form, the
// batch modes) `ok` does nothing.
extern std::function<void()> ConfirmCreationForm;

// ---- Lists ----

// "Rotation (8 bits)", "Text (16 bits)", "Extended (32 bits)" (map types 0, 1, 2).
const std::vector<std::string>& MapTypeChoices();
// "Optimized", "128x128", "256x256", "512x512", "1024x1024".
const std::vector<std::string>& MapSizeChoices();
// The square size in pixels of a map size choice; 0 for "Optimized".
int MapSizePixels(int choice);
// Indices of the project's records of that type, in table order (the existing-element lists).
std::vector<int> ElementsOfType(int32_t type);
// Their names, for the lists.
std::vector<std::string> ElementNamesOfType(int32_t type);
// The current platform's colour modes by long name.
std::vector<std::string> ColourModeChoices();
// The colours text a colour mode shows: its palette entries (16, 256); empty for direct colour.
std::string ColoursTextForMode(int mode);

// The block size list: "8x8", "16x16", "32x32" and a fourth item, "Perso..." until the tile
// size dialog stored a size, then "%ix%i" with it.
struct BlockSizeList {
    std::vector<std::string> items{"8x8", "16x16", "32x32", "Perso..."};
    int selected = 0;
    int previous = 0;
    int customWidth = 0, customHeight = 0;  // what the tile size dialog stored
};
// The list for the current tile size: its item when it is 8, 16 or 32 square, else the fourth
// item showing it.
BlockSizeList NewBlockSizeList();
// A choice in the list. True when the tile size dialog must open (the fourth item); otherwise
// the choice is remembered as the previous one.
bool ChooseBlockSize(BlockSizeList& list, int choice);
// The tile size dialog was cancelled: the previous choice is selected again.
void CancelBlockSize(BlockSizeList& list);
// The tile size dialog stored width x height: the fourth item shows it, selected.
void StoreCustomBlockSize(BlockSizeList& list, int width, int height);
// The tile size the list gives (the dialog's values for the fourth item).
void BlockSizeOf(const BlockSizeList& list, int& width, int& height);

// ---- The tile size dialog ("Tile size setting") ----

// OK with the two texts: both must be multiples of 8 ("The blocks dimensions must be a multiple
// of 8 to work on the GBA ;-)") from 8 to 64 ("The entered size is too big or too small.\n
// 8<=Taille(x;y)<=64"), both titled "Oops..." with an error icon; a size the editor cannot open
// (not 8, 16, 32 or 64) and, with an existing tileset, a size larger than the current tile size
// ask first (No keeps the dialog open). True when convert.tilex and convert.tiley took the
// values; width and height receive them.
bool TileSizeDialogOk(const std::string& widthText, const std::string& heightText,
                      bool existingTileset, int& width, int& height);

// ---- The forms' values ----

// "Create a tilemap" (image -> tileset, palette, map) and "Create a simple image" (image ->
// bitmap, palette; the tileset, map and size fields are not used).
struct ImageForm {
    std::string source;
    std::string targetFile;  // the tileset or the bitmap
    std::string paletteFile;
    std::string mapFile;
    int mapType = 1;  // MAP_TYPE_*
    int existingPalette = FORM_UNCHECKED;
    int paletteChoice = 0;  // index in ElementsOfType(TYPE_PALETTE)
    int existingTileset = FORM_UNCHECKED;
    int tilesetChoice = 0;  // index in ElementsOfType(TYPE_TILESET)
    // "Generate a map", "Optimized tileset", and the command's +flip and +share.
    TileOptions options;
    int mapSize = 0;     // index in MapSizeChoices
    int colourMode = 0;  // index in the current platform's modes
    std::string colours;
    BlockSizeList blockSize;
    // The C name of the new data (the tileset or bitmap, the map, a new palette); an element
    // started from keeps its own. Empty: each element's name gives its identifier.
    std::string cName;
    // The command's +exact, and its game-ready output: +header, +bin and comp= (the compression
    // of every array but the palette).
    bool exactColours = false;
    GameReadyRequest gameReady;
};

// The form as it opens: the current colour mode and its colours, a text map, a map and
// optimised tiles, mirrored tiles as convert.flip says, "Optimized" size, the current tile size.
ImageForm NewImageForm();

// What the form's choices enable.
struct ImageFormEnables {
    bool colours = true;             // the colours edit: modes with a palette
    bool existingPaletteBox = true;  // also needs a palette in the project
    bool existingTilesetBox = true;  // needs a tileset in the project
    bool paletteList = false;
    bool paletteDestination = true;
    bool tilesetList = false;
    bool tilesetDestination = true;
    bool mapOptions = true;  // the map destination, its "Browse...", the map type
    bool mapSize = true;
    // The map destination and its "Browse...": not when the source names several images, whose
    // maps are named after them.
    bool mapDestination = true;
};
ImageFormEnables ImageFormState(const ImageForm& form);
// A new colour mode: the colours edit shows the mode's palette size.
void ChooseColourMode(ImageForm& form, int mode);

// "Browse..." for the source: the relative path becomes the source and the destinations are the
// path without its last extension + ".til.c", ".pal.c", ".map.c" (tilemap) or + ".bmp.c",
// ".pal.c" (simple image); the C name is the one the image's name gives. Several images of the
// tilemap form (image_set.h), separated by commas, take the tileset and palette names of the
// first, and no map destination: each map is named after its image.
void SetFormSource(ImageForm& form, const std::string& relativePath, bool tilemap);
// The tilemap form's source for several files chosen at once: "a.png,b.png".
std::string FormSourceOfFiles(const std::vector<std::string>& relativePaths);
// The C name an image's file name gives ("pics/astronaut-240x160.png": astronaut_240x160); for
// several images, the first one's.
std::string CNameOfSource(const std::string& source);
// The source dialog's filter.
std::pair<std::string, std::string> SourceImageFilter();

// "Ok!" of "Create a tilemap": the form's request goes through the conversion command's run
// (conversion_run.h), so it is refused and warned of as the command is: the C name (an
// identifier, or empty; "Oops..."), the colours ("The entered color number is invalid.",
// "Oops..."), the tile size, several banks in map entries without bank bits, mirrored or shared
// tiles where they cannot apply, an empty destination, a C name another element's file declares.
// Then the image is loaded, edges that are not a multiple of the tile size are asked about, a
// destination that belongs to another element's set (set_ownership.h) is named in a question
// (Yes/No, No preselected; No writes nothing), and the tileset, the palette (modes with one) and
// the map (when made) are converted and added. A source naming several images converts them
// into one tileset and palette with a map each, named after the images (image_set.h). True when
// the elements were added.
bool RunTilemapForm(ImageForm& form);
// "Ok!" of "Create a simple image": the same with the bitmap conversion, without the edges
// question.
bool RunSimpleImageForm(ImageForm& form);

// "Create a new table to use as a giant map".
struct GiantMapForm {
    std::string file;
    std::string widthText = "32", heightText = "32";  // in blocks
    int mapType = 1;
    int tilesetChoice = 0;
    int paletteChoice = 0;
    BlockSizeList blockSize;
};
GiantMapForm NewGiantMapForm();
// Writes a map of width x height zero cells through the platform's map saver and adds it. A
// size that is not at least 1 x 1 gives "The table size is invalid." ("Oops..."). A file that is
// already an element's is replaced only after the same question as the image forms'.
bool RunGiantMapForm(GiantMapForm& form);

// "Create a new object list".
struct ObjectListForm {
    std::string file;
    int tilesetChoice = 0;
    int modelChoice = 0;  // index in the model table
    BlockSizeList blockSize;
};
ObjectListForm NewObjectListForm();
// The "File to create" dialog of the list form: ".lst.c" is added when missing.
std::string ListFileFromDialog(const std::string& relativePath);
// Writes an empty list with the chosen model through the platform's list saver and adds it,
// asking first as the giant map form does.
bool RunObjectListForm(ObjectListForm& form);

// The forms without controls: the text shown instead when the project holds no tileset.
bool ProjectHasTileset();
