// Element files: the platform's handlers that load and save palettes, tilesets, maps and bitmaps
// as C source through the current output format, each in the element format it is given
// (element_format.h), and the wrappers the other subsystems call.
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
//   The values the files hold for them: pixel_packing.h.
// - map: one entry per cell, rows one after another, laid out by the platform's MapEntryLayout of
//   the format's map type (EntryLayoutOf).
// - bitmap: one value per pixel, rows one after another, with a tileset pixel's meaning.
//
// Sizes a file declares are checked (in 64-bit arithmetic) against the file's length and the
// limits before anything is allocated, so no file makes a loader allocate more than its data
// could describe. Files are written through WriteFileSafely: a failed write leaves the old file
// and the saver returns false.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/element_format.h"
#include "formats/element_reading.h"
#include "formats/pending_element_text.h"
#include "formats/pixel_packing.h"
#include "formats/platform.h"

// A tileset load stops at this many 8x8 tiles (the conversion's tile buffer holds 8193).
constexpr int64_t LOADED_TILES_MAX = 8193;

// Start-up state: fills the GBA's ten handler slots. Runs after ResetPlatforms.
void ResetElementFiles();

// A conversion's warnings come before its first file is written: the C-name warning that the
// writer of `element` would give in `format` is given now, and the format given back has its C
// name checked, so that the writer stays silent about it.
ElementFormat CheckCNameBeforeWriting(const Element& element, ElementFormat format);

// The current platform's handlers (platform.h); a platform without the handler reads nothing
// and writes nothing.
//
// Loads a palette file; unless keepRaw, each component is expanded to 8 bits with the channel
// bits of the colour mode the palette is read in (x 255 / (2^bits - 1), integer).
ElementReading LoadPaletteScaled(const ElementFormat& format, PaletteEntries& palette,
                                 const std::string& file, bool keepRaw);
// Counts 8x8 tiles; a file declaring too many is refused with tooManyTiles.
ElementReading LoadTileset(const ElementFormat& format, PaletteEntries* palette,
                           std::vector<uint32_t>& pixels, const std::string& file, bool rawColours);
// Loads the map element's file, its tileset and that tileset's palette.
ElementReading LoadMap(const ElementFormat& format, PaletteEntries* palette,
                       std::vector<uint32_t>& tilesetPixels, std::vector<uint32_t>& map,
                       const Element& element);
ElementReading LoadBitmap(const ElementFormat& format, PaletteEntries* palette,
                          std::vector<uint32_t>& pixels, const std::string& file, bool rawColours);
bool SavePalette(const ElementFormat& format, const Element& element,
                 std::span<const uint32_t> palette);
bool SaveTileset(const ElementFormat& format, const Element& element, const Element* paletteElement,
                 std::span<const uint32_t> pixels, int tileCount);
bool SaveMap(const ElementFormat& format, const Element& element, const Element* tilesetElement,
             std::span<const uint32_t> map, int width, int height);
bool SaveBitmap(const ElementFormat& format, const Element& element, const Element* paletteElement,
                std::span<const uint32_t> pixels, int width, int height);

// The GBA handlers (also reachable through the platform's slots).
ElementReading GbaLoadPalette(const ElementFormat& format, PaletteEntries& palette,
                              const std::string& file);
ElementReading GbaLoadTileset(const ElementFormat& format, PaletteEntries* palette,
                              std::vector<uint32_t>& pixels, const std::string& file,
                              bool rawColours);
ElementReading GbaLoadMap(const ElementFormat& format, PaletteEntries* palette,
                          std::vector<uint32_t>& tilesetPixels, std::vector<uint32_t>& map,
                          const Element& element);
ElementReading GbaLoadBitmap(const ElementFormat& format, PaletteEntries* palette,
                             std::vector<uint32_t>& pixels, const std::string& file,
                             bool rawColours);
bool GbaSavePalette(const ElementFormat& format, const Element& element,
                    std::span<const uint32_t> palette);
// The tileset holds tileCount tiles of the format's tile size.
bool GbaSaveTileset(const ElementFormat& format, const Element& element,
                    const Element* paletteElement, std::span<const uint32_t> pixels, int tileCount);
// The map writer writes the entries as given: a conversion refuses, before writing, a map whose
// tile numbers its entries cannot hold (convert/map_tile_limit.h), and the editor's entries
// carry flag bits of their own.
bool GbaSaveMap(const ElementFormat& format, const Element& element, const Element* tilesetElement,
                std::span<const uint32_t> map, int width, int height);
// GbaSaveMap's text without writing it: the placeholders and the declaration now, the rows left
// pending when FinishesWithoutEngine allows (FinishElementText writes them).
PendingElementText PrepareMapText(const ElementFormat& format, const Element& element,
                                  const Element* tilesetElement, std::span<const uint32_t> map,
                                  int width, int height);
// The bytes GbaSaveMap writes for a compressed or binary map, without writing them (the map
// editor's recovery copies keep the form of the file they stand for); no box about the C name,
// nothing after a box.
std::optional<std::string> StoredMapBytes(const ElementFormat& format, const Element& element,
                                          const Element* tilesetElement,
                                          std::span<const uint32_t> map, int width, int height);
bool GbaSaveBitmap(const ElementFormat& format, const Element& element,
                   const Element* paletteElement, std::span<const uint32_t> pixels, int width,
                   int height);
