// The element panel's picture: reads an element's file through the current platform's readers
// and draws its picture into PreviewBitmap (element_pictures.h), with the facts line the panel
// shows under it. Also the rules of the panel's "Options" width lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/element.h"
#include "preview/element_pictures.h"
#include "preview/tileset_banks.h"

// Which picture is shown (the main window's preview kinds).
constexpr int32_t PREVIEW_NONE = 0;
constexpr int32_t PREVIEW_BITMAP = 7;
constexpr int32_t PREVIEW_MAP = 8;
constexpr int32_t PREVIEW_PALETTE = 10;  // magnified 16 times by the window
constexpr int32_t PREVIEW_TILESET = 11;

// The widths the main window keeps for its pictures (start-up values 16 and 256), and the
// palette bank a banked tileset is shown in (preview/tileset_banks.h).
struct PreviewOptions {
    int32_t paletteWidth = 16;   // colours to a row
    int32_t tilesetWidth = 256;  // pixels
    int32_t tilesetBank = TILESET_BANK_OF_MAP;
};

struct ElementPicture {
    int32_t kind = PREVIEW_NONE;  // PREVIEW_NONE: no picture (a folder, a list, a failed read)
    std::string facts;            // "Size: %ix%i blocks", "%i tiles", "%i colors", "Size: %ix%i"
    ShownSize shown;              // the picture's size in the window (for its scroll bars)
    // PreviewBitmap.memoryNeeded after drawing: what the memory limit cut away, for the export
    // warning.
    uint64_t shortfall = 0;
    // A tileset in a banked colour mode: the banks its palette holds, and whether a map of the
    // project gave its tiles their banks (the panel then offers "From the map").
    int32_t banks = 0;
    bool banksFromMap = false;
};

// Reads the element's file with the platform's reader of its type and draws its
// picture. A tileset, map or bitmap shown makes its colour mode the current one, and a tileset
// or map shown makes its tile size convert.tilex and convert.tiley. A banked tileset is
// drawn in the banks of options.tilesetBank. A reader that fails
// (after its own message) or a lack of memory gives no picture. A map's entries are drawn with
// their palette bank and mirror bits as DrawsAttributeBits says for its map type.
ElementPicture BuildElementPicture(const Element& element, uint32_t background,
                                   const PreviewOptions& options);

// The "Options" lists of the tileset and palette panels.
std::vector<std::string> TilesetWidthChoices();  // "256" to "4096"
std::vector<std::string> PaletteWidthChoices();  // "4", "16", "256"
// When the panel closes, the number at the start of the list's text becomes the width if it
// is at least 8 (tileset) or above 0 (palette); returns whether it did.
bool ApplyTilesetWidthText(PreviewOptions& options, const std::string& text);
bool ApplyPaletteWidthText(PreviewOptions& options, const std::string& text);
