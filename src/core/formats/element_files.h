// Element files: the platform's handlers that load and save palettes, tilesets, maps and bitmaps
// as C source through the current output format, and the wrappers the other subsystems call.
//
// In-memory layouts (32-bit words; colours are bytes blue, green, red, alpha, i.e. blue in bits
// 0-7 and alpha in bits 24-31):
// - palette: up to 256 entries. Read raw, components are 5-bit (0-31) and alpha is 0xFF, or 0
//   when the file's bit 15 was set; savers expect 5-bit components. LoadPaletteScaled expands
//   them to 8 bits.
// - tileset: 64 values per 8x8 tile in row order, tiles one after another; a larger tile is its
//   8x8 sub-tiles in order. Paletted modes hold indexes; the 15-bit mode holds 8-bit components
//   (5-bit value x 8, alpha 0xFF or 0) or, when raw colours are asked for, the 15-bit value; the
//   32-bit mode holds the pixel as it is. Savers expect 5-bit components in the 15-bit mode.
// - map: one entry per cell, rows one after another, laid out by the platform's MapEntryLayout of
//   the current map type (ElementFiles.mapType).
// - bitmap: one value per pixel, rows one after another, with a tileset pixel's meaning.
//
// Sizes a file declares are checked (in 64-bit arithmetic) against the file's length and the
// limits before anything is allocated, so no file makes a loader allocate more than its data
// could describe. Files are written through WriteFileSafely: a failed write leaves the old file
// and the saver returns 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/pending_element_text.h"
#include "formats/platform.h"

// A tileset load stops at this many 8x8 tiles (the conversion's tile buffer holds 8193).
constexpr int64_t LOADED_TILES_MAX = 8193;

// What the map and list loaders remember about the file they read; the map editor keeps a copy
// per plane and puts it back before it calls a handler for that plane.
struct MapLoaderState {
    std::string mapPath;                   // the map (or list) file as loaded
    std::string mapName;                   // the data's own C name (%name%), given back when saving
    std::string tilesetName;               // the map's linked tileset (%link%)
    std::string paletteName;               // the tileset's linked palette
    std::array<std::string, 8> userTexts;  // the file's own %user[1]% to %user[8]%
};

struct ElementFilesState {
    int mapType = MAP_TYPE_16;  // the current map type (MAP_TYPE_*), set by the map loader
    // 8x8 tiles after a tileset load; tiles of the map's tile size after a map load.
    int tileCount = 0;
    // The tile size the last tileset, map or list file declared. Loading leaves the user's
    // convert.tilex and convert.tiley alone: a caller that shows the element sets them from here.
    int32_t tileWidth = 8, tileHeight = 8;
    int paletteColours = 0;      // entries read by the last LoadPaletteScaled
    int64_t allocatedBytes = 0;  // running total of the pixel buffers the loaders allocated
    std::string linkName;        // %link% of the last tileset, bitmap or palette read
    MapLoaderState loader;
    // C symbol names asked for by a conversion command (nametil, namebmp, namepal, namemap) or
    // given back by the map editor; empty: the element's name. Cleared by ClearCNameOverrides.
    std::string cNameTileset, cNameBitmap, cNamePalette, cNameMap;
    // The C names of the elements being written were already checked (WarnOfCNamesBeforeWriting):
    // the writers say nothing more about them. Cleared by ClearCNameOverrides.
    bool cNamesChecked = false;
};

extern ElementFilesState ElementFiles;

// Start-up state; fills the GBA's ten handler slots. Runs after ResetPlatforms.
void ResetElementFiles();
void ClearCNameOverrides();
// A conversion's warnings come before its first file is written: the C-name warning that each
// element's writer would give (with the override names above) is given now, for every element
// about to be written, and the writers then stay silent about C names.
void WarnOfCNamesBeforeWriting(std::span<const Element* const> elements);

// Wrappers over the current platform's handlers, with the current colour mode index as the mode
// argument (loaders set it from the file).
//
// Loads a palette file; unless keepRaw, each component is expanded to 8 bits with the current
// mode's channel bits (x 255 / (2^bits - 1), integer); unless keepMode, the colour mode is put back
// as it was. Returns the entries read (also stored in ElementFiles.paletteColours), 0 on failure.
int LoadPaletteScaled(PaletteEntries& palette, const std::string& file, bool keepRaw,
                      bool keepMode);
// Returns the 8x8 tiles read, 0 on failure, -1 when the file declares too many tiles.
int LoadTileset(PaletteEntries* palette, std::vector<uint32_t>& pixels, const std::string& file,
                bool rawColours);
// Loads the map element's file, its tileset and that tileset's palette; 1 or 0.
int LoadMap(PaletteEntries* palette, std::vector<uint32_t>& tilesetPixels,
            std::vector<uint32_t>& map, const Element& element);
int LoadList(PaletteEntries* palette, std::vector<uint32_t>& tilesetPixels, const Element& element);
int LoadBitmap(PaletteEntries* palette, std::vector<uint32_t>& pixels, const std::string& file,
               bool rawColours);

// The GBA handlers (also reachable through the platform's slots).
int GbaLoadPalette(int code, int& mode, PaletteEntries& palette, const std::string& file);
int GbaLoadTileset(int code, int& mode, PaletteEntries* palette, std::vector<uint32_t>& pixels,
                   const std::string& file, bool rawColours);
int GbaLoadMap(int code, int& mode, PaletteEntries* palette, std::vector<uint32_t>& tilesetPixels,
               std::vector<uint32_t>& map, const Element& element);
int GbaLoadBitmap(int code, int& mode, PaletteEntries* palette, std::vector<uint32_t>& pixels,
                  const std::string& file, bool rawColours);
int GbaSavePalette(int code, int& mode, const Element& element, std::span<const uint32_t> palette);
// Code 1 (the map editor) keeps the user texts in the buffers. The map writer writes the entries
// as given: a conversion refuses, before writing, a map whose tile numbers its entries cannot
// hold (convert/map_tile_limit.h), and the editor's entries carry flag bits of their own.
int GbaSaveTileset(int code, int& mode, const Element& element, const Element* paletteElement,
                   std::span<const uint32_t> pixels, int tileCount, int tileWidth, int tileHeight);
int GbaSaveMap(int code, int& mode, const Element& element, const Element* tilesetElement,
               const Element* paletteElement, std::span<const uint32_t> map, int width, int height);
// GbaSaveMap's text without writing it: the placeholders and the declaration now, the rows left
// pending when FinishesWithoutEngine allows (FinishElementText writes them). warn false: no box
// about the C name (a copy written in the background).
PendingElementText PrepareMapText(int code, const Element& element, const Element* tilesetElement,
                                  std::span<const uint32_t> map, int width, int height,
                                  bool warn = true);
// The bytes GbaSaveMap writes for a compressed or binary map, without writing them (the map
// editor's recovery copies keep the form of the file they stand for); nothing after a box.
std::optional<std::string> StoredMapBytes(int code, const Element& element,
                                          const Element* tilesetElement,
                                          std::span<const uint32_t> map, int width, int height);
int GbaSaveBitmap(int code, int& mode, const Element& element, const Element* paletteElement,
                  std::span<const uint32_t> pixels, int width, int height);

// The 15-bit colour of a file from an entry with 5-bit components, and back.
uint32_t PackColour15(uint32_t entry);
uint32_t UnpackColour15(uint32_t value);  // 5-bit components
