/*
 * Builds the editor's popup menu as a tree of items and handles the item chosen from it.
 * EditorPopupMenu reads the settings and editor state on each call, so check marks and disabled
 * entries are as current as the last build. ChoosePopupItem carries out simple switches itself and
 * returns false; true hands the action back to the caller.
 */
#include "editor/popup_menu.h"

#include "base/settings.h"
#include "editor/budget_panel_state.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "editor/specimen.h"
#include "editor/view_zoom.h"

namespace {
// The plane field keeps its default here; PlaneItems fills it in afterwards.
PopupItem Item(std::string text, PopupAction action, bool checked = false, bool enabled = true) {
    PopupItem item;
    item.text = std::move(text);
    item.action = action;
    item.checked = checked;
    item.enabled = enabled;
    return item;
}

PopupItem Submenu(std::string text, std::vector<PopupItem> children, bool checked = false) {
    PopupItem item;
    item.text = std::move(text);
    item.children = std::move(children);
    item.checked = checked;
    return item;
}

// One list serves both activating a plane and opening its properties, but only the former marks
// the active plane. The index stored in each item tells the handler which plane was meant.
std::vector<PopupItem> PlaneItems(PopupAction action) {
    const MapEditor& editor = CurrentEditor();
    std::vector<PopupItem> items;
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        PopupItem item = Item(PlaneShortName(plane), action,
                              action == PopupAction::ActivatePlane && plane == editor.activePlane);
        item.plane = plane;
        items.push_back(std::move(item));
    }
    return items;
}

// Any non-zero setting becomes 0, so the result is always 0 or 1.
void Toggle(int32_t& flag) {
    flag = flag ? 0 : 1;
}
}  // namespace

std::vector<PopupItem> EditorPopupMenu() {
    const MapEditor& editor = CurrentEditor();
    const SettingsValues& s = Settings;
    std::vector<PopupItem> backgrounds = {
        Submenu("Active...", PlaneItems(PopupAction::ActivatePlane)),
        Submenu("Properties...", PlaneItems(PopupAction::PlaneProperties)),
        Item("Add a background...\t   Ctrl+M", PopupAction::AddBackground),
        Item("Link...", PopupAction::Links),
        Item("One palette for each BG", PopupAction::ToggleMultiPalettes,
             s.maps.multipalettes != 0),
        Item("Transparents BG", PopupAction::ToggleTransparency, s.maps.Transparency != 0),
    };
    std::vector<PopupItem> tools;
    // While hex mode is on, its entry turns into a submenu with its options; otherwise it is a
    // single item. Both forms carry ToggleHexMode, so one case below handles switching on and off.
    if (s.modehexa.Enabled) {
        tools.push_back(
            Submenu("HEX mode",
                    {Item("Cancel\t   Ctrl+H", PopupAction::ToggleHexMode),
                     Item("Append zeros", PopupAction::ToggleFillZeros, s.modehexa.FillZeros != 0),
                     Item("Gfx map as background", PopupAction::ToggleHexActiveMap,
                          s.modehexa.ActiveMap != 0)},
                    true));
    } else {
        tools.push_back(Item("HEX Mode\t   Ctrl+H", PopupAction::ToggleHexMode));
    }
    tools.push_back(Item("Bits display", PopupAction::ToggleBits, editor.bits.visible));
    // The check mark and the enabled state are separate: the window can be wanted while it is not
    // available.
    tools.push_back(Item("Specimen map", PopupAction::ToggleSpecimen, SpecimenWindowWanted(),
                         SpecimenWindowAvailable()));
    tools.push_back(Item("Video memory budget", PopupAction::ToggleBudget, BudgetPanelWanted()));
    // The selection entry is enabled only while the clipboard is held. The two lists are moved, so
    // they must not be used after this.
    return {
        Submenu("Backgrounds...", std::move(backgrounds)),
        Submenu("Tools...", std::move(tools)),
        Item("Options...", PopupAction::Options),
        Item("Zoom to fit\t   Ctrl+F", PopupAction::ZoomToFit),
        Item("Operations on selection", PopupAction::Operations, false, editor.clipboard.Held()),
        Item("Moving...", PopupAction::Moving),
        Item("Export the planes as TMX...", PopupAction::ExportTmx),
    };
}

bool ChoosePopupItem(const PopupItem& item) {
    SettingsValues& s = Settings;
    switch (item.action) {
        case PopupAction::ActivatePlane:
            // The plane is switched first so that the layout is computed for the new active plane.
            SetActivePlane(item.plane);
            LayoutEditor();
            return false;
        case PopupAction::ToggleMultiPalettes:
            Toggle(s.maps.multipalettes);
            return false;
        case PopupAction::ToggleTransparency:
            Toggle(s.maps.Transparency);
            return false;
        case PopupAction::ToggleFillZeros:
            Toggle(s.modehexa.FillZeros);
            return false;
        case PopupAction::ToggleHexActiveMap:
            Toggle(s.modehexa.ActiveMap);
            return false;
        case PopupAction::ToggleSpecimen:
            ToggleSpecimenWindow();
            return false;
        case PopupAction::ToggleBudget:
            ToggleBudgetPanel();
            return false;
        case PopupAction::ToggleHexMode:
            // Takes the route of the keyboard command instead of flipping the setting directly, so
            // menu and key behave alike.
            KeyPressed(EditorKey::HexMode);
            return false;
        case PopupAction::ZoomToFit:
            ZoomToFit();
            return false;
        case PopupAction::AddBackground:
            // Whether the caller should go on adding a plane is decided by MayAddBackground, not
            // by the item's enabled state.
            return MayAddBackground();
        case PopupAction::None:
            return false;
        default:
            // The remaining actions, such as Options, Links or ToggleBits, are left to the caller.
            // A disabled item yields false, so choosing Operations without a held clipboard does
            // nothing here.
            return item.enabled;
    }
}
