// The map editor's document: the one editor object that holds every plane, the editor-wide
// tables beside them (links, conditions, undo histories), the brush and clipboard, the
// selection and drag state, the view, the specimen and bits tables and the on-screen messages.
// Every editor function acts on this object; the window only forwards input and reads back the
// state listed under "what the window reads".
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
#include <deque>
#include <string>
#include <vector>

#include "base/element.h"
#include "drawing/work_bitmap.h"
#include "editor/frame_schedule.h"
#include "editor/plane_layout.h"
#include "editor/tools_state.h"
#include "formats/element_format.h"
#include "formats/object_list.h"
#include "formats/platform.h"
#include "render/display_value.h"
#include "render/message_list.h"

constexpr int MAX_PLANES = 20;
constexpr int MAX_CONDITIONS = 20;
constexpr int LINK_SLOTS = 20;     // bytes of a link list, end mark included
constexpr uint8_t LINK_END = 255;  // ends a link list
constexpr int EDIT_LINKS = 5;      // planes of a link list that the editing operations use
constexpr int CLIP_SLOTS = 6;      // clipboard slots (at most EDIT_LINKS are filled)
constexpr int CLIP_SIZE = 1024;    // a clipboard slot holds CLIP_SIZE x CLIP_SIZE values
constexpr int MAX_SPECIMEN = 5;    // planes composing the specimen
constexpr int UNDO_MAX_POSITION = 100000;
constexpr int BIT_COUNT = 32;
constexpr size_t BIT_NAME_MAX = 31;

// One open plane: a map element (or an object list element) loaded with its tileset and
// palette. Fields in the order of the plane record.
struct MapPlane {
    int32_t widthCells = 0, heightCells = 0;
    // Spacing of cells in the view: the block size, except 16 x 16 for the active plane in hex
    // mode.
    int32_t cellWidth = 8, cellHeight = 8;
    // The format of the plane's file, as its loader read it: the block size (its tile size, 8,
    // 16, 32 or 64), the map type, the colour mode of its tileset, the file's C name, user
    // texts, display mask and tile base. Saving the plane writes its file in this format.
    ElementFormat format;
    // Smallest cell size among the active plane and the planes linked to it.
    int32_t minCellWidth = 8, minCellHeight = 8;
    int32_t blockCount = 0;             // blocks in the tileset
    int32_t paletteColours = 0;         // palette entries loaded
    int32_t valueOffset = 0;            // "Reference tile number", added before display
    uint32_t displayMask = 0xFFFFFFFF;  // "Display tile mask" for values no condition maps
    double scrollRateX = 1.0, scrollRateY = 1.0;  // parallax factors
    PaletteEntries palette{};                     // 32-bit entries, bytes blue, green, red, alpha
    std::vector<uint32_t> tiles;                  // 64 entries per 8x8 tile
    std::vector<uint32_t> cells;                  // widthCells x heightCells, row-major
    std::string paletteName;                      // the palette referenced by the tileset file
    std::string mapFileName;                      // the map (or list) element's file
    std::string tilesetName;                      // the tileset referenced by the map file
    ElementType kind = TYPE_MAP;                  // TYPE_MAP or TYPE_LIST
    // List planes: objectStride is list.recordSize, objects list.records (capacity
    // system.maxObjects), objectCount list.count.
    ObjectList list;
    int32_t snapWidth = 8, snapHeight = 8;  // snap grid spacing in pixels
    int32_t model = 0;                      // parameter model index of a list plane
    bool gbaBits = false;                   // GBA bits emulation (attribute bits decoded)

    bool IsList() const { return kind == TYPE_LIST; }
    // Pixel extent of the plane in the view.
    int32_t PixelWidth() const { return widthCells * cellWidth; }
    int32_t PixelHeight() const { return heightCells * cellHeight; }
};

// A display condition: values low..high (signed) are shown as replacement + (value - low), or
// as the replacement alone when doNotIncrement is set. delta = low - replacement.
struct PlaneCondition {
    int32_t low = 0, high = 0, delta = 0;
    uint8_t doNotIncrement = 0;
    int32_t Replacement() const { return static_cast<int32_t>(uint32_t(low) - uint32_t(delta)); }
    bool operator==(const PlaneCondition&) const = default;
};

// Undo history of one plane, kept as a ring of whole snapshots (oldest first). `position`
// indexes snapshots (-1 when empty); snapshots after it up to `last` can be redone.
struct UndoHistory {
    std::deque<std::vector<uint8_t>> snapshots;
    std::deque<PlaneLayout> layouts;  // the plane's size and blocks at each snapshot
    bool dirty = false;  // an old snapshot was dropped or the history cleared since the save
    int32_t position = -1;
    int32_t last = -1;
    int64_t bytes = 0;  // bytes held by the snapshots
    int32_t savedPosition = 0;
    // Modified since the last save.
    bool Modified() const { return position != savedPosition || dirty; }
};

// One clipboard slot: the values copied from one plane of the link list (row stride CLIP_SIZE),
// or the objects copied from a list plane (positions relative to the rectangle's corner).
struct ClipboardSlot {
    std::vector<uint32_t> values;  // CLIP_SIZE x CLIP_SIZE, allocated on first use, zeroed
    bool valid = false;            // the plane of this slot could be copied
    int32_t objectStride = 0;
    std::vector<uint8_t> objects;
    int32_t objectCount = 0;
    uint32_t& At(int32_t row, int32_t column) {
        return values[size_t(row) * CLIP_SIZE + size_t(column)];
    }
    uint32_t At(int32_t row, int32_t column) const {
        return values[size_t(row) * CLIP_SIZE + size_t(column)];
    }
};

// The brush: slot k belongs to the k-th plane of the active plane's link list at copy time.
struct EditorClipboard {
    std::array<ClipboardSlot, CLIP_SLOTS> slots;
    int32_t width = 0, height = 0;  // cells; 0 when empty
    int32_t planes = 0;             // slots filled
    int32_t sourcePlane = -1;       // the plane that was active at copy time
    // The copied rectangle in map pixels (used by Paste).
    int32_t rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
    bool picked = false;  // the piece came from the specimen
    bool Held() const { return width > 0 && height > 0; }
    // Sizing is 0 x 0; the values stay (the next copy overwrites them).
    void Drop() { width = height = 0; }
};

// Objects copied with Ctrl+C / Ctrl+X (up to 1024 records).
struct ObjectClipboard {
    std::vector<uint8_t> records;
    int32_t stride = 0;
    int32_t count = 0;
};

enum class DragMode { None, Brush, Selection, Pan, Splitter, ObjectMove };

// Auto-scroll direction bits while a captured drag leaves the view.
constexpr int32_t SCROLL_LEFT = 1, SCROLL_UP = 2, SCROLL_RIGHT = 4, SCROLL_DOWN = 8;

struct DragState {
    DragMode mode = DragMode::None;
    int32_t startX = 0, startY = 0;  // map pixels of the active plane at the button press
    int32_t pressX = 0, pressY = 0;  // client pixels of the press
    int32_t lastX = 0, lastY = 0;    // client pixels of the last move (pan, splitter)
    bool moved = false;              // the mouse went 4 pixels or more from the press
    int32_t autoScroll = 0;          // SCROLL_* bits
    int32_t autoScrollElapsed = 0;   // ms accumulated towards the next auto-scroll step
    bool ctrl = false;               // Ctrl was held at the press
    // Object move: the grab offset from the hit object's position, in list pixels.
    int32_t grabX = 0, grabY = 0;
};

// Object selection of the active list plane.
struct ObjectSelection {
    int32_t currentObject = -1;
    std::vector<int32_t> selectedObjects;  // each index at most once
};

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

struct EditorView {
    // Client size of the window, and the size its controls were laid out for (0: the editor's
    // own kInitialClientWidth x kInitialClientHeight).
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t initialClientWidth = 0, initialClientHeight = 0;
    int32_t viewWidth = 384, viewHeight = 256;      // the view on screen, at (10, 10)
    int32_t bufferWidth = 384, bufferHeight = 256;  // buffer pixels
    int32_t panelSetting = 128;                     // pattern panel width in client pixels
    int32_t panelWidth = 128;                       // buffer pixels, a multiple of the cell width
    int32_t panelShownWidth = 128;
    int32_t panelScroll = 0;           // pixels
    int32_t scrollX = 0, scrollY = 0;  // pixels of the active plane
    // Mouse: last client position, its buffer and panel positions.
    int32_t mouseClientX = 0, mouseClientY = 0;
    int32_t mouseX = -1, mouseY = -1;  // buffer pixels; -1 outside the view
    int32_t panelMouseX = -1, panelMouseY = -1;
    bool mouseInView = false, mouseInPanel = false;
    bool shiftDown = false, ctrlDown = false;
    // The window's own colour as an opaque pixel value; the window stores it when it changes.
    uint32_t background = 0xFFF0F0F0;
    // Frame state kept between frames.
    int32_t hoverAlpha = 75;
    int32_t hoverCounter = 0;  // hundredths of a second over the same cell
    int32_t hoverCellX = -1, hoverCellY = -1;
    uint64_t lastTick = 0;  // clock of the last frame, milliseconds
    bool firstFrame = true;
    // The view's buffer, bufferWidth x bufferHeight, shown stretched over the view.
    WorkBitmap target;
    // The pattern panel, panelWidth x bufferHeight, shown at (viewWidth + 54, 10) over
    // panelShownWidth x viewHeight; not drawn in hex mode.
    WorkBitmap panelTarget;
    double layoutZoom = 0;  // the zoom the layout was computed for
    // Map planes are drawn from their blocks converted to colours for the frame (the same
    // pixels, faster); off, every pixel is looked up in the palette as it is drawn.
    bool expandTiles = true;
    std::array<std::vector<uint32_t>, 16> colourTiles;  // their storage, one buffer per bank
    FrameSchedule schedule;  // what the timer's ticks redraw (frame_schedule.h)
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

struct MapEditor {
    bool open = false;
    std::array<MapPlane, MAX_PLANES> planes;
    int32_t planeCount = 0;
    int32_t activePlane = 0;
    std::array<int32_t, MAX_PLANES> planeElement{};  // project element index of each plane
    // Script array Maps.Visible: 32-bit flags so the script table can store into them.
    std::array<int32_t, MAX_PLANES> visibleFlag{};
    std::array<bool, MAX_PLANES> reopenFlag{};
    std::array<std::array<uint8_t, LINK_SLOTS>, MAX_PLANES> planeLinks{};
    std::array<std::vector<PlaneCondition>, MAX_PLANES> planeConditions;  // at most 20 each
    std::array<UndoHistory, MAX_PLANES> undoHistory;
    int64_t undoBytes = 0;
    int64_t undoLimit = 0;       // a quarter of the machine's memory, measured at opening
    int32_t openedElement = -1;  // the map element the editor was opened on

    EditorClipboard clipboard;
    ObjectClipboard objectClipboard;
    ObjectSelection selection;
    DragState drag;
    uint32_t currentPattern = 0;
    BitsState bits;
    SpecimenState specimen;
    EditorView view;
    WindowGeometry requestedGeometry;  // Editor.Move
    EditorWindowState window;
    MessageList messages;  // the on-screen lines
    ToolsState tools;      // the editing tools' own state (tools_state.h)

    MapPlane& Active() { return planes[size_t(activePlane)]; }
    const MapPlane& Active() const { return planes[size_t(activePlane)]; }
    bool HasPlane(int32_t index) const { return index >= 0 && index < planeCount; }
};

// Entry points of the editing tools, object lists, hex mode, bits and specimen, which live in
// their own files of this folder and fill this table when the core library loads (a
// namespace-scope object that sets its entries). The input model and ComposeView call an entry
// when it is set; an event whose entry is not set does nothing. Coordinates: map pixels of the
// active plane for rectangles, buffer pixels for the mouse.
struct EditorToolHooks {
    // Map planes (selection, brush, paste, pattern).
    void (*copySelection)(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          bool onlyActive) = nullptr;
    void (*paintBrush)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyActive) = nullptr;
    void (*pasteClipboard)() = nullptr;
    // The clipboard slot that belongs to the active plane (slot 0 when not set).
    int32_t (*activeClipboardSlot)() = nullptr;
    void (*setCurrentPattern)(uint32_t value) = nullptr;
    // A click on block `block` of the pattern panel (already offset by the panel's first block).
    void (*pickPattern)(int32_t block) = nullptr;
    // Mouse wheel without Ctrl over the view: steps > 0 for wheel up.
    void (*wheelPattern)(int32_t steps) = nullptr;
    // Hex mode and bits.
    void (*toggleHexMode)() = nullptr;
    void (*refreshBits)(uint32_t value) = nullptr;
    // List planes: drawing (the plane's palette chosen by ComposeView) and the cursor.
    void (*drawListPlane)(const uint32_t* palette, int32_t scrollX, int32_t scrollY, int32_t alpha,
                          int32_t planeIndex) = nullptr;
    void (*drawListCursor)(int32_t mouseX, int32_t mouseY) = nullptr;
    // List planes: mouse (button 0 left, 1 right) and keys, positions in buffer pixels.
    void (*listButtonDown)(int32_t button, int32_t x, int32_t y, bool ctrl, bool shift) = nullptr;
    void (*listMouseMove)(int32_t x, int32_t y, bool shift) = nullptr;
    void (*listButtonUp)(int32_t button, int32_t x, int32_t y, bool ctrl, bool shift) = nullptr;
    void (*listCopy)() = nullptr;
    void (*listCut)() = nullptr;
    void (*listDelete)() = nullptr;
    void (*listPaste)() = nullptr;
    void (*dropObjectSelection)() = nullptr;
};

EditorToolHooks& EditorTools();
// The active plane's clipboard slot while a clipboard is held, else null.
const ClipboardSlot* ActiveBrushSlot();
// The active plane's brush value: the first value of its clipboard slot while a clipboard is
// held, else the current pattern.
uint32_t ActiveBrushValue();

// The one editor; it exists for the whole run and is `open` while the map editor is.
MapEditor& CurrentEditor();

// Back to the start-up state (no planes, closed). Called by ResetProgramState.
void ResetEditor();
