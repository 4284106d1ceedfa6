/*
 * Routes the view's mouse buttons and the editor's keys to the tools. The tool set is built on
 * first use; a press finds the tool of its button, lets it start a gesture and records tool and
 * button in the drag state. Moves and releases find the tool through that record, so a copy or a
 * pan goes on while another tool is chosen for the left button. Actions run at once on the active
 * map plane and don't become the current tool.
 */
#include "editor/tool_input.h"

#include <algorithm>
#include <cctype>

#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "editor/tools/tool_gesture.h"
#include "editor/view_cells.h"

namespace {
// The tools must be in place before FindTool is called, as it comes back into this function and
// the filled list stops the recursion. If the brush isn't found, -1 becomes 0, the first tool.
EditorToolSet& Set(MapEditor& editor) {
    EditorToolSet& set = editor.toolSet;
    if (set.tools.empty()) {
        set.tools = MakeEditorTools();
        set.current = std::max(FindTool(kBrushToolName), 0);
    }
    return set;
}

// Out of range gives null, so callers can pass on the -1 of FindTool or ToolOfButton and test only
// the pointer.
EditorTool* ToolAt(int32_t index) {
    EditorToolSet& set = Set(CurrentEditor());
    if (index < 0 || index >= int32_t(set.tools.size())) {
        return nullptr;
    }
    return set.tools[size_t(index)].get();
}

int32_t ButtonIndex(MouseButton button) {
    return button == MouseButton::Left ? 0 : button == MouseButton::Right ? 1 : 2;
}

// The tool a button uses.
int32_t ToolOfButton(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return CurrentTool();
        case MouseButton::Right:
            return FindTool(kCopyBrushToolName);
        case MouseButton::Middle:
            return FindTool(kPanToolName);
    }
    return -1;
}

ToolPointer PointerOf(const MapEditor& editor, MouseButton button, InputModifiers modifiers) {
    const EditorView& view = editor.view;
    ToolPointer pointer;
    pointer.button = button;
    pointer.clientX = view.mouseClientX;
    pointer.clientY = view.mouseClientY;
    pointer.bufferX = view.mouseX;
    pointer.bufferY = view.mouseY;
    pointer.ctrl = modifiers.ctrl;
    pointer.shift = modifiers.shift;
    // Without an active plane mapX and mapY keep their defaults, as there is no scroll offset to
    // add.
    if (editor.HasPlane(editor.activePlane)) {
        pointer.mapX = view.mouseX + ScrollOffsetX(editor, view);
        pointer.mapY = view.mouseY + ScrollOffsetY(editor, view);
    }
    return pointer;
}

// The tool whose gesture holds the mouse, when there is one.
EditorTool* GestureTool(const MapEditor& editor) {
    const DragMode mode = editor.drag.mode;
    // These modes don't belong to a tool, and drag.tool may still hold the number of an earlier
    // gesture.
    if (mode == DragMode::None || mode == DragMode::Splitter || mode == DragMode::ObjectMove) {
        return nullptr;
    }
    return ToolAt(editor.drag.tool);
}

// The undo buttons, title and memory text after a tool changed the document.
void RefreshWindowState() {
    UpdateUndoButtons();
    UpdateTitle();
    UpdateMemoryDisplay();
}
}  // namespace

ToolContext ToolContextOf(MapEditor& editor) {
    return {editor, editor.view, editor.drag, editor.messages, editor.window};
}

int32_t ToolCount() {
    return int32_t(Set(CurrentEditor()).tools.size());
}

ToolInfo ToolInfoAt(int32_t index) {
    const EditorTool* tool = ToolAt(index);
    return tool ? tool->Info() : ToolInfo{"", "", "", 0};
}

bool ToolIsAction(int32_t index) {
    const EditorTool* tool = ToolAt(index);
    return tool && tool->IsAction();
}

int32_t CurrentTool() {
    return Set(CurrentEditor()).current;
}

int32_t FindTool(std::string_view name) {
    const EditorToolSet& set = Set(CurrentEditor());
    for (size_t i = 0; i < set.tools.size(); ++i) {
        if (name == set.tools[i]->Info().name) {
            return int32_t(i);
        }
    }
    return -1;
}

void ChooseTool(int32_t index) {
    MapEditor& editor = CurrentEditor();
    EditorTool* tool = ToolAt(index);
    if (!tool) {
        return;
    }
    ToolContext context = ToolContextOf(editor);
    if (tool->IsAction()) {
        if (editor.HasPlane(editor.activePlane) && !editor.Active().IsList()) {
            tool->Run(context);
            RefreshWindowState();
        }
        return;
    }
    // Choosing the tool that is already dragging keeps its gesture. EndGesture is called without
    // Release, so nothing is applied.
    if (GestureTool(editor) != nullptr && editor.drag.button == 0 && editor.drag.tool != index) {
        // A left-button gesture of the tool being left is dropped unfinished; the copy and the
        // pan, which hold the other buttons, go on.
        EndGesture(context);
    }
    Set(editor).current = index;
}

bool ToolKeyPressed(char key) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane)) {
        return false;
    }
    const char upper = char(std::toupper(static_cast<unsigned char>(key)));
    for (int32_t i = 0; i < ToolCount(); ++i) {
        if (ToolInfoAt(i).key == upper && upper != 0) {
            ChooseTool(i);
            return true;
        }
    }
    return false;
}

bool CurrentToolTakesKey(EditorKey key) {
    MapEditor& editor = CurrentEditor();
    EditorTool* tool = ToolAt(CurrentTool());
    if (!tool || !editor.HasPlane(editor.activePlane) || editor.Active().IsList()) {
        return false;
    }
    ToolContext context = ToolContextOf(editor);
    if (!tool->Key(context, key)) {
        return false;
    }
    RefreshWindowState();
    return true;
}

bool CurrentToolShowsBrush() {
    const EditorTool* tool = ToolAt(CurrentTool());
    return tool == nullptr || tool->ShowsBrush();
}

void PressTool(MouseButton button, InputModifiers modifiers) {
    MapEditor& editor = CurrentEditor();
    const int32_t index = ToolOfButton(button);
    EditorTool* tool = ToolAt(index);
    if (!tool || !editor.HasPlane(editor.activePlane)) {
        return;
    }
    ToolContext context = ToolContextOf(editor);
    tool->Press(context, PointerOf(editor, button, modifiers));
    // Whether a gesture began is known only after Press; with the mode still at None nothing is
    // recorded. MoveTool and ReleaseTool depend on this record.
    if (editor.drag.mode != DragMode::None) {
        editor.drag.tool = index;
        editor.drag.button = ButtonIndex(button);
    }
}

bool MoveTool(InputModifiers modifiers) {
    MapEditor& editor = CurrentEditor();
    EditorTool* tool = GestureTool(editor);
    if (!tool) {
        return false;
    }
    const int32_t button = editor.drag.button;
    // Turns the number stored by ButtonIndex back into the button, so the two mappings must agree.
    const MouseButton held = button == 0   ? MouseButton::Left
                             : button == 1 ? MouseButton::Right
                                           : MouseButton::Middle;
    ToolContext context = ToolContextOf(editor);
    tool->Move(context, PointerOf(editor, held, modifiers));
    return true;
}

bool ReleaseTool(MouseButton button, InputModifiers modifiers) {
    MapEditor& editor = CurrentEditor();
    EditorTool* tool = GestureTool(editor);
    // Letting go of another button doesn't end the gesture: during a left drag (0), a right
    // release (1) returns false.
    if (!tool || editor.drag.button != ButtonIndex(button)) {
        return false;
    }
    ToolContext context = ToolContextOf(editor);
    // The tool is looked up before this, since GestureTool goes by the drag mode. Tools such as
    // the brush read startX and startY from the drag in Release, so EndGesture has to leave them.
    // If the plane is gone, the gesture ends without being applied.
    EndGesture(context);
    if (editor.HasPlane(editor.activePlane)) {
        tool->Release(context, PointerOf(editor, button, modifiers));
        RefreshWindowState();
    }
    return true;
}

void DrawToolPreview() {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane) || editor.Active().IsList()) {
        return;
    }
    const EditorTool* tool = GestureTool(editor);
    if (!tool) {
        tool = ToolAt(CurrentTool());
    }
    if (tool) {
        const ToolContext context = ToolContextOf(editor);
        // The left button is passed whichever button holds the gesture, so a DrawPreview can't go
        // by pointer.button; the modifiers come from the view, as there is no mouse event here.
        tool->DrawPreview(context, PointerOf(editor, MouseButton::Left,
                                             {editor.view.ctrlDown, editor.view.shiftDown}));
    }
}
