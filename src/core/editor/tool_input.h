// The input model's side of the tools (tools/editor_tool.h): the tool set of the editor, the
// tool bar's list and choice, the keys that choose tools, and the dispatch of the view's mouse
// events on a map plane. The left button goes to the current tool, the right button to the brush
// copier, the middle button to the pan.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/editor_input.h"
#include "editor/tools/editor_tool.h"

struct MapEditor;

int32_t ToolCount();
ToolInfo ToolInfoAt(int32_t index);
bool ToolIsAction(int32_t index);
// The tool of the left button.
int32_t CurrentTool();
// The index of the tool named `name`, -1 when there is none.
int32_t FindTool(std::string_view name);
// The tool bar's button or the tool's key: an action runs on the document, another tool becomes
// the left button's tool (a left-button gesture in progress is dropped first).
void ChooseTool(int32_t index);
// A letter pressed without Ctrl (case ignored): the tool with that key is chosen. False when no
// tool has the key or no plane is open.
bool ToolKeyPressed(char key);
// An editor key offered to the current tool while a map plane is active: true when the tool used
// it (the key then does nothing else).
bool CurrentToolTakesKey(EditorKey key);
// Whether the left button's tool paints the brush, so that the cursor shows the brush under the
// mouse.
bool CurrentToolShowsBrush();

// From the input model, after the mouse position was updated: a button pressed inside the view
// on a map plane (the middle button anywhere), the mouse moved (true when a tool's gesture took
// the move), a button released (true when it ended a tool's gesture).
void PressTool(MouseButton button, InputModifiers modifiers);
bool MoveTool(InputModifiers modifiers);
bool ReleaseTool(MouseButton button, InputModifiers modifiers);
// By ComposeView before the cursor: the preview of the tool holding the mouse, else of the
// current tool.
void DrawToolPreview();
