// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/editor_tool_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QToolButton>

#include "editor/tool_input.h"
#include "gui/engine_text.h"

EditorToolBar::EditorToolBar(std::function<void()> chosen, QWidget* parent) : QToolBar(parent) {
    setObjectName("editorToolBar");
    setFocusPolicy(Qt::NoFocus);
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A smaller type, so that the whole set fits the window at its opening width.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    setFont(small);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int32_t index = 0; index < ToolCount(); ++index) {
        const ToolInfo info = ToolInfoAt(index);
        QAction* action = addAction(FromEngine(info.label));
        action->setObjectName(QString("tool-") + info.name);
        action->setToolTip(FromEngine(info.tooltip));
        if (!ToolIsAction(index)) {
            action->setCheckable(true);
            group->addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, index, chosen] {
            ChooseTool(index);
            Sync();
            if (chosen) {
                chosen();
            }
        });
        if (QWidget* button = widgetForAction(action)) {
            button->setFocusPolicy(Qt::NoFocus);  // the keys stay with the view
        }
        actions_.push_back(action);
    }
    Sync();
}

void EditorToolBar::Sync() {
    const int32_t current = CurrentTool();
    if (current >= 0 && current < int32_t(actions_.size()) &&
        !actions_[size_t(current)]->isChecked()) {
        actions_[size_t(current)]->setChecked(true);
    }
}

QAction* EditorToolBar::ActionOf(const char* name) const {
    for (QAction* action : actions_) {
        if (action->objectName() == QString("tool-") + name) {
            return action;
        }
    }
    return nullptr;
}
