/*
 * Builds the controls and the button frame that the editor's dialogs share. Controls are created
 * without a parent, so a caller has to put them in a layout or tab widget that takes them over.
 * AddPages returns an empty tab widget, which the caller fills after the OK handler is already
 * connected.
 */
#include "gui/editor/dialog_parts.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/engine_text.h"

QLineEdit* NamedEdit(const std::string& engineText, const char* name) {
    auto* edit = new QLineEdit(FromEngine(engineText));
    edit->setObjectName(name);
    return edit;
}

QCheckBox* NamedCheck(const char* text, bool checked, const char* name) {
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QPushButton* NamedButton(const char* text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    return button;
}

QWidget* NamedPage(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

QLabel* NoteLabel(const char* text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// OK runs only the given handler, so the dialog stays open unless that handler closes it. Cancel
// needs no handler and rejects directly.
void AddOkCancel(QDialog* dialog, QBoxLayout* layout, const std::function<void()>& ok) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, ok);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

// Installs the dialog's top-level layout, so it suits a dialog that has none yet and is called
// once for each.
QTabWidget* AddPages(QDialog* dialog, const std::function<void()>& ok) {
    auto* layout = new QVBoxLayout(dialog);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("pages");
    layout->addWidget(tabs);
    AddOkCancel(dialog, layout, ok);
    return tabs;
}
