// The map editor: one object that composes the document (editor_document.h: planes, links,
// conditions, undo histories, brush and clipboard, selections) with its view (editor_view.h:
// scroll, zoom, hover, frame buffers, the gesture in progress), the tool set, the specimen and
// bits tables, the on-screen messages and what the window reads back. The window only forwards
// input and reads back the state listed under "what the window reads".
//
// Units: cells are map entries; pixels are pixels of a plane (map pixels) unless said to be
// buffer pixels (the render buffer, view size divided by the zoom) or client pixels (the window).
// Plane indexes are 0-based here; scripts write them 1-based.
//
// Options that scripts set (Editor.Grid, Maps.Transparency, ModeHexa.Enabled, ...) stay in
// Settings (app/settings.h) under their script names; this object holds only the editor's own
// state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/work_bitmap.h"
#include "editor/editor_document.h"
#include "editor/editor_view.h"
#include "editor/tools/tool_set.h"
#include "render/display_value.h"
#include "render/message_list.h"

// Window geometry: what Editor.Move asks for, and what the window reports back.
struct WindowGeometry {
    int32_t width = 0, height = 0, left = 0, top = 0;
    bool maximised = false;
    bool positioned = false;  // left and top were given
    bool requested = false;   // a script asked for this geometry since the window last read it
};

// Bit names and listed flags per plane, created the first time the bits window opens.
struct BitsState {
    bool setUp = false;
    std::array<std::array<std::string, BIT_COUNT>, MAX_PLANES> names;
    std::array<std::array<uint8_t, BIT_COUNT>, MAX_PLANES> listed{};
    bool visible = false;
    bool needsRefresh = false;
    int32_t left = 0, top = 0;      // the window's position, as it reports it
    bool positionReported = false;  // left and top come from a shown window
    WindowGeometry requested;       // Bits.Move
    int32_t shownValue = 0;         // the value the check boxes show
};

struct SpecimenState {
    std::vector<int32_t> planes;  // up to MAX_SPECIMEN, in the order they were added
    int32_t widthCells = 0, heightCells = 0, cellWidth = 8, cellHeight = 8;
    int32_t scrollX = 0, scrollY = 0;             // cells
    int32_t visibleColumns = 0, visibleRows = 0;  // whole cells in the client area
    bool exists = false;                          // the window was created
    bool shown = true;                            // specimen.show
    bool selecting = false;
    int32_t startColumn = 0, startRow = 0;             // selection start cell
    int32_t mouseX = 0, mouseY = 0;                    // client pixels
    int32_t width = 0, height = 0, left = 0, top = 0;  // the window's geometry, as it reports it
    WindowGeometry requested;                          // Specimen.Move
    WorkBitmap target;
};

// What the window reads after each frame and after each forwarded event.
struct EditorWindowState {
    std::string title;  // "%s - Map editor" or "%s* - Map editor"
    std::string memoryText = "Mem: 0 ko";
    bool undoEnabled = false, redoEnabled = false, pasteEnabled = false;
    bool panCursor = false;       // the move cursor is shown while panning
    bool captureMouse = false;    // a drag holds the mouse
    bool closeRequested = false;  // the editor closed itself (no plane after opening)
    WindowGeometry geometry;  // the window's geometry (reported by the window, asked by scripts)
    int32_t activatePlaneRequest = -1;
    bool popupMenuRequested = false;  // a right click outside the view asked for the menu
};

struct MapEditor : EditorDocument {
    DragState drag;
    BitsState bits;
    SpecimenState specimen;
    EditorView view;
    WindowGeometry requestedGeometry;  // Editor.Move
    EditorWindowState window;
    MessageList messages;   // the on-screen lines
    EditorToolSet toolSet;  // the tools and the one the left button uses
};

// The active plane's clipboard slot while a clipboard is held, else null.
const ClipboardSlot* ActiveBrushSlot();
// The active plane's brush value: the first value of its clipboard slot while a clipboard is
// held, else the current pattern.
uint32_t ActiveBrushValue();

// The one editor; it exists for the whole run and is `open` while the map editor is.
MapEditor& CurrentEditor();
// What the tools act on in the editor: its document, view, gesture, messages and window state.
ToolContext ToolContextOf(MapEditor& editor);

// Back to the start-up state (no planes, closed). Called by ResetProgramState.
void ResetEditor();
