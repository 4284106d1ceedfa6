// One view of the editor's document: the window's layout, scroll position, mouse and hover
// state, the frame buffers it is drawn into, and the gesture a button press started in it.
//
// Units: cells are map entries; pixels are pixels of a plane (map pixels) unless said to be
// buffer pixels (the render buffer, view size divided by the zoom) or client pixels (the window).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drawing/work_bitmap.h"
#include "editor/frame_schedule.h"

// Brush, Selection and Pan are the gestures of the default tools; Tool is any other tool's
// captured gesture.
enum class DragMode { None, Brush, Selection, Pan, Splitter, ObjectMove, Tool };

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
    // The tool that started the gesture (-1 for the splitter and object moves) and its button
    // (0 left, 1 right, 2 middle).
    int32_t tool = -1;
    int32_t button = 0;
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
