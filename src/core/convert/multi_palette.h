// The multi-palette conversion: for a colour mode whose palette is made of banks (the GBA's 4-bit
// mode, 16 colours per bank), builds up to ceil(C / P) banks from the tiles of a conversion and
// gives every tile the bank that represents it best.
//
// It works on the tile buffer of the tile conversion after the tiles have been cut and merged:
// tiles in 8x8 block order holding converted colours (bytes blue, green, red, alpha in target
// precision; alpha 0 is transparent). It rewrites those tiles with bank-relative indexes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MultiPaletteOptions {
    int colours = 0;          // requested colours C
    int perBank = 16;         // P: colours per bank of the colour mode
    int colorization = 0;     // convert.colorization
    bool fast = true;         // convert.fastPalReduction
    bool postProcess = true;  // convert.palReducPost
    // The map type's palette field; a mask of 0 means the map entries carry no bank.
    uint32_t paletteMask = 0xF000;
    int paletteShift = 12;
    // Runs the work for the groups of one tile on several threads (the result is the same).
    bool threads = true;
    // The Dithered method: each tile is mapped onto its bank with error diffusion.
    bool dither = false;
    // The best-quality method (multi_palette_best.h) instead of the Standard heuristic.
    bool best = false;
};

struct MultiPaletteResult {
    int colours = 0;                  // P x banks; 0 when no palette was built
    std::vector<uint32_t> palette;    // bank after bank, P entries each
    std::vector<uint32_t> mapValues;  // per tile number: the value that replaces its map entries
    bool cancelled = false;           // the person asked to stop
};

// Converts tiles firstTile to tileCount - 1 of `tiles` (tileWidth x tileHeight values each).
// Tiles before firstTile were read from an existing tileset: they already hold indexes and are
// left as they are, each keeping its own number as map value. Progress goes through the host; the
// lines of the conversion's log go to ConversionOutput.
MultiPaletteResult ConvertMultiPalette(uint32_t* tiles, int firstTile, int tileCount, int tileWidth,
                                       int tileHeight, const MultiPaletteOptions& options);

// Where the conversion's log lines go: standard output unless a test captures them.
void WriteConversionOutput(const std::string& text);
void CaptureConversionOutput(std::string* sink);  // nullptr writes to standard output again
