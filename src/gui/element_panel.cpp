#include "gui/element_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "app/window_commands.h"
#include "base/text_values.h"
#include "gui/engine_text.h"
#include "gui/preview_view.h"
#include "gui/project_tree.h"
#include "project/elements.h"

ElementPanel::ElementPanel(ProjectTree* tree, QWidget* parent) : QWidget(parent), tree_(tree) {
    preview_ = new PreviewView(this);
    facts_ = new QLabel(this);
    edit_ = new QPushButton("Edit", this);
    config_ = new QPushButton("Config.", this);
    options_ = new QPushButton("Options", this);
    edit_->setEnabled(false);
    edit_->setToolTip("The map editor comes in a later version");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(facts_);
    buttons->addStretch();
    buttons->addWidget(edit_);
    buttons->addWidget(config_);
    buttons->addWidget(options_);
    formArea_ = new QWidget(this);
    auto* formLayout = new QVBoxLayout(formArea_);
    formLayout->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview_);
    layout->addLayout(buttons);
    layout->addWidget(formArea_, 1);
    layout->addStretch();
    connect(config_, &QPushButton::clicked, this, [this] { ShowConfigMenu(shownRecord_); });
    connect(options_, &QPushButton::clicked, this, [this] {
        if (shownRecord_ >= 0) {
            ShowWidthOptions(Project[shownRecord_].Type() == TYPE_MOSAIQUE);
        }
    });
    ShowItem(nullptr);
}

uint32_t ElementPanel::Background() const {
    return palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
}

void ElementPanel::ClearButtons() {
    facts_->clear();
    for (QPushButton* button : {edit_, config_, options_}) {
        button->hide();
    }
    if (form_) {
        delete form_;
    }
    formArea_->hide();
    preview_->Clear();
    preview_->hide();
    shortfall_ = 0;
    shownRecord_ = -1;
}

void ElementPanel::ShowItem(QTreeWidgetItem* item) {
    ClearButtons();
    int index = tree_->RecordOf(item);
    if (index >= 0) {
        ShowRecord(index);
    } else if (std::optional<ElementType> type = tree_->CategoryOf(item)) {
        ShowCategory(*type);
    } else {
        emit statusText(kWelcomeText);
    }
}

void ElementPanel::Refresh() {
    ShowItem(tree_->currentItem());
}

void ElementPanel::ShowRecord(int index) {
    const Element& record = Project[index];
    shownRecord_ = index;
    if (record.IsFolder()) {
        emit statusText("Personnal directory " + FromEngine(record.name));
        return;
    }
    emit statusText(FromEngine(record.name) + " (" + FromPath(record.file) + ")");
    preview_->show();
    switch (record.Type()) {
        case TYPE_CARTE:
            edit_->show();
            config_->show();
            config_->setEnabled(ElementFileExists(ElementScriptName(record.file)));
            break;
        case TYPE_MOSAIQUE:
        case TYPE_PALETTE:
            options_->show();
            break;
        default:
            break;
    }
}

void ElementPanel::ShowCategory(ElementType type) {
    emit statusText(QString("Create a new element in ") + CategoryLabel(type));
}

bool ElementPanel::Confirm() {
    return false;
}

void ElementPanel::ShowConfigMenu(int index) {
    if (index < 0) {
        return;
    }
    std::string file = Project[index].file;
    QMenu menu(this);
    connect(menu.addAction("Open"), &QAction::triggered, this, [this, file] {
        std::string script = ElementScriptName(file);
        if (!OpenElementFile(script)) {
            emit statusText("Unable to open " + FromPath(script));
        }
    });
    connect(menu.addAction("Delete"), &QAction::triggered, this, [this, file] {
        if (DeleteCompanionScript(file)) {
            config_->setEnabled(false);
        }
    });
    menu.exec(config_->mapToGlobal(QPoint(0, config_->height())));
}

void ElementPanel::ShowWidthOptions(bool) {}
