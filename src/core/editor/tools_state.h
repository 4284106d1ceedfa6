// What the editing tools keep in the editor object beside the document's own state.
#pragma once

#include <array>
#include <cstdint>

// What a press on a list plane started.
constexpr int32_t LIST_GESTURE_NONE = 0;
constexpr int32_t LIST_GESTURE_MOVE = 1;       // moving the grabbed objects
constexpr int32_t LIST_GESTURE_BRUSH = 2;      // a brush rectangle (left button, clipboard held)
constexpr int32_t LIST_GESTURE_RECTANGLE = 3;  // a copy or selection rectangle (right button)

struct ToolsState {
    // The plane each clipboard slot was copied from (-1 for a slot not filled by a copy), so that
    // the operations and bit clicks that act on the active plane's slot find it.
    std::array<int32_t, 6> slotPlane{-1, -1, -1, -1, -1, -1};
    // The object a left press on a list plane grabbed (-1 when none); a move shifts every moved
    // object by the grabbed object's displacement.
    int32_t grabbedObject = -1;
    // Where a button went down on a list plane, in buffer pixels (for the 4-pixel drag rule),
    // what that press started, and its map pixel (the corner of a brush or selection rectangle).
    int32_t pressX = 0, pressY = 0;
    int32_t listGesture = 0;  // LIST_GESTURE_*
    int32_t listStartX = 0, listStartY = 0;
    // Milliseconds of the specimen's auto-scroll not yet turned into a step.
    int32_t specimenScrollElapsed = 0;
};
