// "Video memory budget": a small window beside the map editor that shows the console budget of
// the open map planes (editor/console_budget_lines.h), one label a line, in red where a figure
// passes the console's limit. It follows the engine at each state read of the editor window and
// rebuilds its lines only when a plane's figures changed.
#pragma once

#include <QWidget>
#include <vector>

#include "editor/console_budget_tracker.h"

class QLabel;
class QVBoxLayout;

class BudgetPanel : public QWidget {
    Q_OBJECT
  public:
    explicit BudgetPanel(QWidget* editor);
    // Shown or hidden as the engine wants; the lines measured again when the planes changed.
    void Sync();
    const std::vector<QLabel*>& Lines() const { return labels_; }
    // Times the lines were rebuilt (each one after a change of the figures).
    int Rebuilds() const { return rebuilds_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowLines();

    ConsoleBudgetTracker tracker_;
    QVBoxLayout* layout_;
    std::vector<QLabel*> labels_;
    bool placed_ = false;
    bool shownOnce_ = false;
    int rebuilds_ = 0;
};
