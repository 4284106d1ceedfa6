// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/budget_panel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/budget_panel_state.h"
#include "editor/console_budget_lines.h"
#include "gui/engine_text.h"

namespace {
constexpr int kGapToEditor = 8;
}

BudgetPanel::BudgetPanel(QWidget* editor) : QWidget(editor, Qt::Tool), layout_(new QVBoxLayout) {
    setObjectName("budgetPanel");
    setWindowTitle("Video memory budget");
    layout_->setSpacing(2);
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(layout_);
}

void BudgetPanel::Sync() {
    const bool wanted = BudgetPanelWanted() && CurrentEditor().open;
    if (!wanted) {
        setVisible(false);
        return;
    }
    // Measured only while shown; the first update after showing catches up with every change.
    if (tracker_.Update(CurrentEditor()) || !shownOnce_) {
        shownOnce_ = true;
        ShowLines();
    }
    if (!placed_ && parentWidget()) {
        // Beside the editor window the first time, where it hides nothing of the view.
        const QRect editor = parentWidget()->frameGeometry();
        move(editor.right() + kGapToEditor, editor.top());
        placed_ = true;
    }
    setVisible(true);
}

void BudgetPanel::ShowLines() {
    const std::vector<BudgetLine> lines = BudgetLines(tracker_.Budget());
    while (labels_.size() < lines.size()) {
        auto* label = new QLabel(this);
        label->setObjectName("budgetLine");
        layout_->addWidget(label);
        labels_.push_back(label);
    }
    while (labels_.size() > lines.size()) {
        delete labels_.back();
        labels_.pop_back();
    }
    const QColor normal = palette().color(QPalette::WindowText);
    for (size_t i = 0; i < lines.size(); ++i) {
        QLabel* label = labels_[i];
        label->setText(FromEngine(lines[i].text));
        QFont font = label->font();
        font.setBold(lines[i].heading);
        label->setFont(font);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, lines[i].past ? QColor(Qt::red) : normal);
        label->setPalette(colours);
        label->setProperty("past", lines[i].past);
    }
    ++rebuilds_;
}

void BudgetPanel::closeEvent(QCloseEvent* event) {
    // Closing the panel's own window hides it as the menu item does.
    SetBudgetPanelWanted(false);
    event->accept();
}
