// The editor's popup menu ("Menu" button, or a right click outside the view), built afresh each
// time it opens from the editor's state, and what each item does. The window shows the items
// and passes back the chosen one; the items that open a dialog or a window of its own come back
// as a command for the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PopupAction {
    None,
    ActivatePlane,    // plane: make it active
    PlaneProperties,  // plane: the window opens its properties
    AddBackground,    // the window opens "Select a background map..." (limit checked first)
    Links,            // the window opens the Links dialog
    ToggleMultiPalettes,
    ToggleTransparency,
    ToggleHexMode,
    ToggleFillZeros,
    ToggleHexActiveMap,
    ToggleBits,      // the bits window shown or hidden
    ToggleSpecimen,  // the specimen window shown or hidden (specimen.show)
    ToggleBudget,    // the video-memory budget panel shown or hidden
    Options,         // the window opens the editor options
    Operations,      // the window opens "Operations on selection"
    Moving,          // the window opens "Blocks copy"
    ExportTmx,       // the window exports the open planes as a TMX map
    ZoomToFit,       // the zoom that shows the whole active plane (Ctrl+F)
};

struct PopupItem {
    std::string text;
    PopupAction action = PopupAction::None;
    int32_t plane = -1;  // for the per-plane items
    bool checked = false;
    bool enabled = true;
    std::vector<PopupItem> children;  // a submenu when not empty
};

std::vector<PopupItem> EditorPopupMenu();

// Carries out a chosen item. Returns true when the window must open its dialog or window for
// the item (PlaneProperties, AddBackground, Links, ToggleBits, Options, Operations, Moving,
// ExportTmx);
// the toggles of settings, of the specimen window and of the budget panel, and the plane
// switch, are done here.
bool ChoosePopupItem(const PopupItem& item);
