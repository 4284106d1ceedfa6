// The Game Boy Advance platform: its colour modes, map entry layouts and options (palette and
// mirror bits of text maps, 4-byte alignment of the written arrays).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/platform.h"

inline constexpr const char* GBA_PLATFORM_NAME = "Game Boy Advance, Nintendo";

// Colour modes of the GBA, by index.
constexpr int GBA_MODE_4BIT = 0;   // "4 bits (16 col.)": 16-colour banks, colour 0 transparent
constexpr int GBA_MODE_8BIT = 1;   // "8 bits (256 col.)": one 256-colour palette (the default)
constexpr int GBA_MODE_15BIT = 2;  // "15 bits (32k col.)": direct colour
constexpr int GBA_MODE_32BIT = 3;  // "32 bits (RGBA)": direct colour with alpha

// The alignment attribute that prepareWrite puts into user string 2 (trailing blank included).
inline constexpr const char* GBA_ALIGN_ATTRIBUTE = "__attribute__((aligned(4))) ";

struct GbaState {
    int32_t paletteMask = 1;     // text map entries carry a palette bank in bits 12-15
    int32_t mirrorMask = 1;      // text map entries carry mirror bits 10 and 11
    int32_t align = 0;           // 4: arrays are written aligned to 4 bytes; 0: not
    Platform* record = nullptr;  // the GBA's own record in the platform table
};

extern GbaState GBA;

// The GBA's record with its values and hooks (handler slots empty).
Platform MakeGbaPlatform();
// The GBA's record in the platform table, or none before the table is built.
Platform* GbaPlatform();

// Registers the script object `gba` (palettemask, mirrormask, align); done by onEvent at
// start-up.
void RegisterGbaScriptObject();

// Sets the map type 1 layout from paletteMask and mirrorMask.
void ApplyMasks();

// Hooks of the GBA record.
void GbaOnEvent(int code, Platform* platform);
int GbaOnOptions(int code, int32_t* modeIndex);
void GbaOnSaveProject(int code, std::string& out);
void GbaPrepareWrite();

// The GBA options page, as the popup panel shows it: check boxes in client coordinates.
struct GbaOptionBox {
    std::string label;
    int x, y, width, height;
    bool checked;
};
struct GbaOptionsPage {
    int width = 170;
    int height = 0;
    std::vector<GbaOptionBox> boxes;  // align first, then mirror and palette (platform page)
};
// The page of kind OPTIONS_PLATFORM_PAGE or OPTIONS_ELEMENT_PAGE with the current values.
GbaOptionsPage MakeGbaOptionsPage(int kind);
// Stores the page's boxes when the panel closes (box states in the order of `page.boxes`).
void CloseGbaOptionsPage(const GbaOptionsPage& page, const std::vector<bool>& checked);
// The desktop module installs the presenter of the options page; onOptions calls it to show the
// page as the popup panel beside the control that asked, and the panel calls
// CloseGbaOptionsPage when it closes. None in batch modes (the page is then not shown).
extern void (*GbaOptionsPresenter)(const GbaOptionsPage& page);
