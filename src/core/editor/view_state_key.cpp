/*
 * Condenses the state a frame is drawn from into one 64-bit number, which RefreshView compares
 * with that of the last whole frame. ViewStateKey passes one KeyMaker through the Add functions,
 * and each word fed changes the running key. A new field that alters the picture has to be fed
 * here too, or a change of it alone leaves the old frame on screen unless a whole frame is
 * requested. Values that move with the clock, such as lastTick, stay out because they would force
 * a whole frame on each tick.
 */
#include <cstring>

#include "base/settings.h"
#include "editor/editor.h"
#include "editor/view_refresh.h"

namespace {
// FNV-1a over the values fed to it, one 64-bit word at a time.
class KeyMaker {
  public:
    // The comma fold feeds the values from left to right. Each is widened to 64 bits first, so a
    // bool and an integer take the same eight steps.
    template <typename... Values>
    void Add(Values... values) {
        (Word(static_cast<int64_t>(values)), ...);
    }
    // Real numbers go in by their bits, since the cast in Add would drop the fraction: scroll
    // rates 0.5 and 0.25 would both become 0.
    void AddReal(double value) {
        int64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Word(bits);
    }
    uint64_t Key() const { return key_; }

  private:
    void Word(int64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            // The lowest byte goes in first, taken by shifting, so the result does not depend on
            // the machine's byte order. The multiplication wraps modulo 2^64, which is well
            // defined for unsigned values.
            key_ = (key_ ^ (uint64_t(value) >> (8 * byte) & 0xFF)) * 0x100000001B3ull;
        }
    }
    uint64_t key_ = 0xCBF29CE484222325ull;
};

// The mouse position is part of the key, so a moved pointer leads to a whole frame, and
// RefreshView redraws the cursor alone only while the pointer rests.
void AddView(KeyMaker& key, const EditorView& view) {
    key.Add(view.scrollX, view.scrollY, view.viewWidth, view.viewHeight, view.bufferWidth,
            view.bufferHeight, view.panelWidth, view.panelShownWidth, view.panelScroll, view.mouseX,
            view.mouseY, view.panelMouseX, view.panelMouseY, view.mouseInView, view.mouseInPanel,
            view.shiftDown, view.ctrlDown, view.background, view.expandTiles, view.target.width,
            view.target.height);
    key.AddReal(view.layoutZoom);
}

void AddPlane(KeyMaker& key, const MapEditor& editor, int index) {
    const MapPlane& plane = editor.planes[size_t(index)];
    const UndoHistory& undo = editor.undoHistory[size_t(index)];
    // Every edit ends with a snapshot pushed on the plane's history, so its position and size
    // move with the cells; the cells' storage itself is not read.
    key.Add(plane.widthCells, plane.heightCells, plane.cellWidth, plane.cellHeight,
            plane.blockCount, plane.paletteColours, plane.valueOffset, plane.displayMask,
            plane.snapWidth, plane.snapHeight, plane.gbaBits, plane.kind, plane.list.count,
            plane.format.mapType, plane.format.colourMode, plane.tiles.size(), plane.cells.size(),
            reinterpret_cast<intptr_t>(plane.cells.data()),
            reinterpret_cast<intptr_t>(plane.tiles.data()), undo.position, undo.last,
            undo.snapshots.size(), undo.bytes, editor.visibleFlag[size_t(index)],
            editor.planeConditions[size_t(index)].size());
    key.AddReal(plane.scrollRateX);
    key.AddReal(plane.scrollRateY);
    // The number of conditions was fed above, before the conditions themselves, so lists of
    // different length do not run into the values that follow.
    for (const PlaneCondition& condition : editor.planeConditions[size_t(index)]) {
        key.Add(condition.low, condition.high, condition.delta, condition.doNotIncrement);
    }
}

void AddBrush(KeyMaker& key, const MapEditor& editor) {
    const EditorClipboard& clip = editor.clipboard;
    key.Add(editor.currentPattern, clip.width, clip.height, clip.planes, clip.sourcePlane,
            clip.rectX, clip.rectY, clip.rectWidth, clip.rectHeight, clip.picked);
    const DragState& drag = editor.drag;
    key.Add(drag.mode, drag.startX, drag.startY, drag.moved, drag.ctrl, drag.grabX, drag.grabY);
    key.Add(editor.selection.currentObject, editor.selection.selectedObjects.size());
    // The objects are fed one by one because the count alone would miss a selection that moves
    // from one object to another.
    for (int32_t object : editor.selection.selectedObjects) {
        key.Add(object);
    }
    key.Add(editor.tools.listGesture, editor.tools.grabbedObject, editor.tools.listStartX,
            editor.tools.listStartY);
}

// The tool whose preview the frame draws, the gesture's tool, and the cells "select same" chose.
void AddTools(KeyMaker& key, const MapEditor& editor) {
    key.Add(editor.toolSet.current, editor.drag.tool, editor.drag.button);
    const CellSelection& selection = editor.cellSelection;
    key.Add(selection.plane, selection.value, selection.cells.width, selection.cells.height,
            selection.cells.count);
}

// The settings are read afresh on each call, so a changed option shows on the next tick without
// RequestWholeFrame.
void AddSettings(KeyMaker& key) {
    const SettingsValues& s = Settings;
    key.Add(s.modehexa.Enabled, s.modehexa.FillZeros, s.modehexa.ActiveMap, s.maps.Transparency,
            s.maps.AlphaForeground, s.maps.AlphaGfx, s.maps.AlphaHex, s.maps.multipalettes,
            s.editor.Grid, s.editor.GridColor.red, s.editor.GridColor.green,
            s.editor.GridColor.blue, s.editor.AlphaGrid, s.editor.PreciseZoom, s.editor.popupinfos,
            s.editor.popuptime, s.editor.invisibleblock);
    key.AddReal(s.editor.Zoom);
}
}  // namespace

uint64_t ViewStateKey() {
    const MapEditor& editor = CurrentEditor();
    KeyMaker key;
    key.Add(editor.open, editor.planeCount, editor.activePlane);
    AddView(key, editor.view);
    // planeCount bounds the loop and was fed first, so opening or closing a plane changes the key
    // by itself.
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        AddPlane(key, editor, plane);
    }
    AddBrush(key, editor);
    AddTools(key, editor);
    AddSettings(key);
    return key.Key();
}
