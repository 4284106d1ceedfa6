// The editor's tools: the instances the registry made (in tool bar order) and the one the left
// button uses.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/tools/editor_tool.h"

struct EditorToolSet {
    std::vector<std::unique_ptr<EditorTool>> tools;  // made on first use
    int32_t current = 0;                             // the left button's tool
};

// The tools in tool bar order, one instance each (tool_registry.cpp).
std::vector<std::unique_ptr<EditorTool>> MakeEditorTools();
// The tools that stand for the right and middle buttons and for the left one at start.
constexpr const char* kBrushToolName = "brush";
constexpr const char* kCopyBrushToolName = "copy";
constexpr const char* kPanToolName = "pan";
