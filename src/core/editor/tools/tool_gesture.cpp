/*
 * Starts and ends the gesture that a pressed button holds, and answers which planes and which cell
 * a tool acts on. StartGesture fills the view's DragState, which tools read again while the button
 * is held or released, and EndGesture returns it to DragMode::None. Both also set window flags
 * that are read back after the event.
 */
#include "editor/tools/tool_gesture.h"

#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/specimen.h"

void StartGesture(ToolContext& context, DragMode mode, const ToolPointer& pointer) {
    DragState& drag = context.drag;
    drag.mode = mode;
    drag.pressX = pointer.clientX;
    drag.pressY = pointer.clientY;
    drag.moved = false;
    drag.ctrl = pointer.ctrl;
    drag.autoScroll = 0;
    drag.autoScrollElapsed = 0;
    // A pan leaves the start cell position as it was; it measures its movement from lastX and
    // lastY, which the pan tool sets after this call.
    if (mode != DragMode::Pan) {
        drag.startX = pointer.mapX;
        drag.startY = pointer.mapY;
    }
    context.window.captureMouse = mode != DragMode::None;
}

void EndGesture(ToolContext& context) {
    context.drag.mode = DragMode::None;
    context.drag.autoScroll = 0;
    context.drag.tool = -1;
    context.window.captureMouse = false;
    context.window.panCursor = false;
}

std::vector<int> EditedPlanes(const EditorDocument& document, bool onlyActive) {
    if (onlyActive) {
        return {document.activePlane};
    }
    // A specimen piece is the active plane's brush: it paints that plane first.
    if (SpecimenPieceHeld(document)) {
        return SpecimenPiecePlanes(document);
    }
    return LinkedPlanes(document, document.activePlane, EDIT_LINKS);
}

std::optional<CellPoint> CellUnder(const ToolContext& context, int plane,
                                   const ToolPointer& pointer) {
    const CellPoint cell =
        PlaneCellAt(context.document, context.view, plane, pointer.mapX, pointer.mapY);
    // Callers index the plane's cells straight from the result, so a position off the map has to
    // end here as nullopt.
    if (!CellInPlane(context.document, plane, cell)) {
        return std::nullopt;
    }
    return cell;
}
