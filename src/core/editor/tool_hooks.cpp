// Hands the editing tools' entry points to the editor's input model and renderer, when the core
// library loads.
#include "editor/bits_display.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/hex_mode.h"
#include "editor/list_drawing.h"
#include "editor/list_editing.h"

namespace {
// The constructor does the work, so defining one object of this type is enough to fill the hook
// table. A new tool entry point needs its own assignment here.
struct ToolHookInstaller {
    ToolHookInstaller() {
        // Bound by reference, so that the assignments below change the editor's own table and not
        // a local copy.
        EditorToolHooks& hooks = EditorTools();
        hooks.copySelection = CopySelection;
        hooks.paintBrush = PaintBrush;
        hooks.pasteClipboard = PasteClipboard;
        hooks.activeClipboardSlot = ActiveClipboardSlot;
        hooks.setCurrentPattern = SetCurrentPattern;
        hooks.pickPattern = PickPattern;
        hooks.wheelPattern = WheelPattern;
        hooks.toggleHexMode = ToggleHexMode;
        hooks.refreshBits = RefreshBits;
        hooks.drawListPlane = DrawListPlane;
        hooks.drawListCursor = DrawListCursor;
        hooks.listButtonDown = ListButtonDown;
        hooks.listMouseMove = ListMouseMove;
        hooks.listButtonUp = ListButtonUp;
        hooks.listCopy = ListCopy;
        hooks.listCut = ListCut;
        hooks.listDelete = ListDelete;
        hooks.listPaste = ListPaste;
        hooks.dropObjectSelection = DropObjectSelectionOfTools;
    }
};
// Nothing refers to this object by name: it exists for its constructor, which runs during the
// library's static initialisation.
const ToolHookInstaller kInstaller;
}  // namespace
