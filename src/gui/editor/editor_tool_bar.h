// The map editor's tool bar: a button for each of the engine's tools, with its label and
// tooltip; the left button's tool is checked, actions (the brush flips) run when clicked. The
// choice itself is the engine's (ChooseTool); the bar only shows it and forwards clicks.
#pragma once

#include <QToolBar>
#include <functional>
#include <vector>

class QAction;

class EditorToolBar : public QToolBar {
    Q_OBJECT
  public:
    // `chosen` runs after a click was forwarded, so that the window reads the state back.
    EditorToolBar(std::function<void()> chosen, QWidget* parent);
    // Checks the engine's current tool.
    void Sync();
    // The button of the tool named `name` (object name "tool-" + name), or null.
    QAction* ActionOf(const char* name) const;

  private:
    std::vector<QAction*> actions_;  // in the engine's tool order
};

// The height the bar takes below the editor's buttons.
constexpr int kEditorToolBarHeight = 28;
