// The interface of the map editor's tools. The input model hands a tool the mouse events of a
// view on a map plane (list planes keep their own object tools): the left button goes to the
// current tool, the right button to the brush copier and the middle button to the pan, so the
// default set behaves as the editor always has. A tool acts on the document and view it is given
// through the functions of editor/, draws its preview over the active plane and names itself for
// the tool bar. One class per tool, each in its own file of this folder, registered with one line
// in tool_registry.cpp.
#pragma once

#include <cstdint>

struct EditorDocument;
struct EditorView;
struct DragState;
struct EditorWindowState;
class MessageList;
enum class MouseButton;  // editor_input.h
enum class EditorKey;    // editor_input.h

// What a tool acts on: the document, the view it was used in and that view's gesture, the
// on-screen messages and the window state read back after the event.
struct ToolContext {
    EditorDocument& document;
    EditorView& view;
    DragState& drag;
    MessageList& messages;
    EditorWindowState& window;
};

// The mouse as a tool sees it.
struct ToolPointer {
    MouseButton button{};              // the button pressed, released or held
    int32_t clientX = 0, clientY = 0;  // window pixels
    int32_t bufferX = 0, bufferY = 0;  // view buffer pixels (on the view's edge while held)
    int32_t mapX = 0, mapY = 0;        // map pixels of the active plane
    bool ctrl = false;                 // only the active plane, not its links
    bool shift = false;
};

// How a tool shows itself: a stable name (scripts and tests), the tool bar's label and tooltip,
// and the key that chooses it (an upper-case letter, pressed without Ctrl).
struct ToolInfo {
    const char* name;
    const char* label;
    const char* tooltip;
    char key;
};

class EditorTool {
  public:
    virtual ~EditorTool() = default;
    virtual ToolInfo Info() const = 0;
    // An action runs once when it is chosen (by its key or its button) and leaves the current
    // tool as it was; other tools become the current tool.
    virtual bool IsAction() const { return false; }
    // Whether the tool writes the brush, so that the cursor shows the brush under the mouse.
    virtual bool ShowsBrush() const { return false; }
    virtual void Run(ToolContext&) {}
    // A button pressed inside the view (the middle button anywhere), the mouse moved, the button
    // released. An edit pushes one undo snapshot on each plane it changed when it is finished.
    virtual void Press(ToolContext&, const ToolPointer&) {}
    virtual void Move(ToolContext&, const ToolPointer&) {}
    virtual void Release(ToolContext&, const ToolPointer&) {}
    // A key of the editor pressed while the tool is current on a map plane, before the key's own
    // meaning: true when the tool used it (the key then does nothing else).
    virtual bool Key(ToolContext&, EditorKey) { return false; }
    // Drawn over the active plane into the view's buffer (the drawing target), under the cursor;
    // `mouse` is where the mouse is.
    virtual void DrawPreview(const ToolContext&, const ToolPointer& mouse) const { (void)mouse; }
};
