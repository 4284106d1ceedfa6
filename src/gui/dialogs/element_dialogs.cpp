// The dialogs of a tree record: Element properties and Add a folder.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "base/host.h"
#include "base/paths.h"
#include "gui/dialogs/dialogs.h"
#include "gui/engine_text.h"
#include "project/element_properties.h"
#include "project/elements.h"
#include "project/project_file.h"

namespace {
// An edit with its "..." button on one row.
QWidget* WithBrowse(QLineEdit* edit, QToolButton* button) {
    // The row starts without a parent. Adding the edit and button to its layout makes the row
    // their parent, and the form's addRow later makes the row a child of the dialog, so one
    // destructor frees them all.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return row;
}

// Rows keep the order of `items`, so currentIndex() can go back to the engine as the same index
// that came in as `selected`. An index of -1 leaves nothing chosen.
QComboBox* ListOf(const std::vector<std::string>& items, int selected) {
    auto* combo = new QComboBox;
    for (const std::string& item : items) {
        combo->addItem(FromEngine(item));
    }
    combo->setCurrentIndex(selected);
    return combo;
}
}  // namespace

// An index out of range or a folder returns 2 without opening a window, just as Cancel does.
// Otherwise the controls are filled from `fields`, a local set of values, and the edits reach
// ApplyElementProperties only through OK.
int ShowElementPropertiesDialog(int index, QWidget* parent) {
    if (index < 0 || index >= Project.count() || Project[index].IsFolder()) {
        return 2;
    }
    ElementPropertyFields fields = OpenElementProperties(index);
    QDialog dialog(parent);
    dialog.setObjectName("elementProperties");
    dialog.setWindowTitle(FromEngine(ElementPropertiesCaption(index)));
    auto* form = new QFormLayout(&dialog);

    auto* file = new QLineEdit(FromPath(fields.file));
    file->setObjectName("file");
    file->setMinimumWidth(300);
    auto* fileBrowse = new QToolButton;
    fileBrowse->setText("...");
    fileBrowse->setObjectName("fileBrowse");
    auto* base = new QLineEdit(FromPath(fields.base));
    base->setObjectName("base");
    auto* baseBrowse = new QToolButton;
    baseBrowse->setText("...");
    baseBrowse->setObjectName("baseBrowse");
    auto* name = new QLineEdit(FromEngine(fields.name));
    name->setObjectName("name");
    QComboBox* folder = ListOf(ElementPropertyFolders(), fields.folder);
    folder->setObjectName("folder");
    QComboBox* type = ListOf(ElementPropertyTypes(), fields.type);
    type->setObjectName("type");
    // The type starts locked. A disabled combo still reports its current index, so OK sends the
    // original type when it was never unlocked.
    type->setEnabled(false);
    auto* unlock = new QToolButton;
    unlock->setText("+");
    unlock->setObjectName("unlockType");
    auto* typeRow = new QWidget;
    auto* typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(type, 1);
    typeLayout->addWidget(unlock);

    form->addRow("File name", WithBrowse(file, fileBrowse));
    form->addRow("Base file", WithBrowse(base, baseBrowse));
    form->addRow("Short name", name);
    form->addRow("Folder", folder);
    form->addRow("Element type", typeRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);

    // The chosen path is shown relative, through MakeRelativePath. An empty result from the file
    // dialog leaves the edit as it was; the base file below follows the same rule but uses an open
    // dialog.
    QObject::connect(fileBrowse, &QToolButton::clicked, &dialog, [file] {
        if (std::optional<std::string> path = ShowSaveDialog(
                {{"Tessellatrix files", ElementFileFilterPatterns()}}, ToPath(file->text()))) {
            file->setText(FromPath(MakeRelativePath(*path)));
        }
    });
    QObject::connect(baseBrowse, &QToolButton::clicked, &dialog, [base] {
        if (std::optional<std::string> path =
                ShowOpenDialog({{"All files", "*.*"}}, ToPath(base->text()))) {
            base->setText(FromPath(MakeRelativePath(*path)));
        }
    });
    // Agreeing to ConfirmTypeChange unlocks the combo for the rest of this dialog and disables
    // "+", so the question isn't repeated. Refusing changes neither control, and "+" can be
    // pressed again.
    QObject::connect(unlock, &QToolButton::clicked, &dialog, [type, unlock] {
        if (!type->isEnabled() && ConfirmTypeChange()) {
            type->setEnabled(true);
            unlock->setEnabled(false);
        }
    });
    // Only PropertiesOk::Applied closes the dialog; another result keeps it open with the entries
    // still in place. Capturing the locals by reference works because exec() below runs inside
    // this function, while they still exist.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        ElementPropertyFields edited;
        edited.file = ToPath(file->text());
        edited.base = ToPath(base->text());
        edited.name = ToEngine(name->text());
        edited.folder = folder->currentIndex();
        edited.type = type->currentIndex();
        if (ApplyElementProperties(index, edited) == PropertiesOk::Applied) {
            dialog.done(1);
        }
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&dialog] { dialog.done(2); });
    // Escape and the window's close button end exec() with 0, Cancel with 2; both come out as 2.
    return dialog.exec() == 1 ? 1 : 2;
}

// There is no Cancel button, so the way to give up is Escape or closing the window, which exec()
// reports as 0 and this function returns as 2.
int AskFolderName(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("addFolder");
    dialog.setWindowTitle("Add a folder");
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit;
    name->setObjectName("name");
    name->setMaxLength(static_cast<int>(kElementNameLength));
    auto* place = new QComboBox;
    place->setObjectName("place");
    place->setEditable(true);
    // The fixed words come first, then the project's folders. The text is what AddFolder receives,
    // not the row, so a typed place works too. A folder called "maps" would appear a second time,
    // and both rows would send "maps".
    for (const char* word : {"root", "tilesets", "maps", "palettes", "bitmaps", "lists"}) {
        place->addItem(word);
    }
    for (const Element& record : Project.records) {
        if (record.IsFolder()) {
            place->addItem(FromEngine(record.name));
        }
    }
    place->setCurrentIndex(0);
    // lineEdit() is null on a combo that isn't editable, so this must stay after
    // setEditable(true).
    place->lineEdit()->setMaxLength(static_cast<int>(kElementNameLength));
    form->addRow("Name:", name);
    form->addRow("Place into:", place);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    form->addRow(buttons);
    // When AddFolder returns false the dialog stays open, so the name or place can be changed and
    // tried again.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (AddFolder(ToEngine(name->text()), ToEngine(place->currentText()))) {
            dialog.done(1);
        }
    });
    return dialog.exec() == 1 ? 1 : 2;
}
