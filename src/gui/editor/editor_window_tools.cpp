// The editor window's tool bar and tool keys: the bar below the bottom row of buttons (the
// engine's client area stops above it), and the letters that choose tools.
// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include <QKeyEvent>

#include "editor/tool_input.h"
#include "gui/editor/editor_tool_bar.h"
#include "gui/editor/editor_window.h"

void EditorWindow::BuildToolBar() {
    toolBar_ = new EditorToolBar([this] { ReadState(); }, this);
}

void EditorWindow::PlaceToolBar(const EditorLayout& layout) {
    toolBar_->setGeometry(0, EngineClientHeight(), width(), kEditorToolBarHeight);
    // The smallest window keeps its 256 x 256 view above the bar.
    setMinimumHeight(layout.minimumClientHeight + kEditorToolBarHeight);
}

int EditorWindow::EngineClientHeight() const {
    return std::max(height() - kEditorToolBarHeight, 1);
}

bool EditorWindow::ToolKey(const QKeyEvent* event) {
    // A plain letter (Shift allowed): Ctrl and Alt combinations are the editor's and the
    // menus' own keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::ShiftModifier;
    if (modifiers != Qt::NoModifier || event->key() < Qt::Key_A || event->key() > Qt::Key_Z) {
        return false;
    }
    if (!ToolKeyPressed(char('A' + (event->key() - Qt::Key_A)))) {
        return false;
    }
    toolBar_->Sync();
    ReadState();
    return true;
}
