// The dialogs and forms the main window opens. Each shows engine state and forwards the
// person's choices to the engine functions that hold the rules; none of them keeps settings of
// its own. Modal dialogs return 1 after OK and 2 after Cancel (or closing).
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

// The creation forms of the element panel, one per category of the project tree.
enum class CreationForm {
    Tilemap,      // "Create a tilemap": image -> tileset, palette, map
    SimpleImage,  // "Create a simple image": image -> bitmap, palette
    GiantMap,     // "Create a new table to use as a giant map"
    ObjectList,   // "Create a new object list"
    Palettes,     // no form: "Palettes are generated with images conversions"
};

// Builds the form of that kind as a child of `parent` (the element panel). While the form
// exists, the script's form statements (text-01..., check-..., combo-..., ok) act on its
// controls. The caller owns the widget; deleting it is the way to close the form. The tree
// statements (tree-tilesets, tree-maps, tree-bitmaps) reach ScriptControls.selectTreeItem,
// which the main window installs: their identifier is the category's element type.
QWidget* ShowCreationForm(CreationForm kind, QWidget* parent);
// The form's "Ok!" (also the panel's Enter and the script's `ok`). True when elements were
// created; they are in the project (AddElement tells the tree) when it returns.
bool RunCreationForm(QWidget* form);

// "Tile size setting": the two edits show convert.tilex and convert.tiley, which take the
// person's size on OK (TileSizeDialogOk holds the checks). With existingTileset, a size larger
// than the current one asks first. True after OK, with the size in width and height.
bool AskTileSize(QWidget* parent, bool existingTileset, int& width, int& height);

// Element properties of record `index` (not a folder). 1 after OK, 2 after Cancel.
int ShowElementPropertiesDialog(int index, QWidget* parent);

// "Add a folder": the folder record is added when it returns 1.
int AskFolderName(QWidget* parent);

// Options (General, Conversion with its advanced page, Models). 1 after OK, 2 after Cancel.
int ShowOptionsDialog(QWidget* parent);

// Platforms: selects the chosen platform on OK (1); its "Options..." opens the platform's page.
int ShowPlatformsDialog(QWidget* parent);

// I/O formats: selects the chosen format on OK (1).
int ShowFormatsDialog(QWidget* parent);

// The small popup panel: `content` (taken over, deleted when the panel closes) is shown in a
// borderless panel placed below and to the right of `anchor`, inside the screen's available
// area, and run until Enter or Escape, a click outside it, or losing activation. `onClose` runs
// as the panel closes, before `content` is deleted, so it can read the content's controls.
void PopupPanel(QWidget* anchor, QWidget* content, const std::function<void()>& onClose);

// The GBA options popup (and any platform's page) opened from `anchor`, with the page of kind
// OPTIONS_PLATFORM_PAGE or OPTIONS_ELEMENT_PAGE. Also installed as the platform's presenter so
// that the engine's onOptions shows the panel beside the control that asked.
void ShowPlatformOptions(QWidget* anchor, int pageKind);

// Installs what the desktop module must provide for the dialogs (the platform options
// presenter). Called once by the desktop module after the main window exists.
void InstallDialogHooks();
