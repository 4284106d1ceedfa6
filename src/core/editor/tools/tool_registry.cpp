// Every tool of the editor, one line each, in the order of the tool bar (the copy and the pan,
// which the right and middle buttons always are, last: they are the ones a narrow window folds
// away). A tool's file defines its maker; a new tool is that file and one line here.
#include <memory>
#include <vector>

#include "editor/tools/tool_set.h"

#define EDITOR_TOOLS(TOOL)      \
    TOOL(MakeBrushTool)         \
    TOOL(MakeRectangleFillTool) \
    TOOL(MakeFloodFillTool)     \
    TOOL(MakeEraserTool)        \
    TOOL(MakeBankPainterTool)   \
    TOOL(MakeReplaceValueTool)  \
    TOOL(MakeSelectSameTool)    \
    TOOL(MakeHighlightTool)     \
    TOOL(MakeFlipXTool)         \
    TOOL(MakeFlipYTool)         \
    TOOL(MakeCopyBrushTool)     \
    TOOL(MakePanTool)

#define DECLARE_TOOL_MAKER(maker) std::unique_ptr<EditorTool> maker();
EDITOR_TOOLS(DECLARE_TOOL_MAKER)
#undef DECLARE_TOOL_MAKER

std::vector<std::unique_ptr<EditorTool>> MakeEditorTools() {
    std::vector<std::unique_ptr<EditorTool>> tools;
#define ADD_TOOL(maker) tools.push_back(maker());
    EDITOR_TOOLS(ADD_TOOL)
#undef ADD_TOOL
    return tools;
}
