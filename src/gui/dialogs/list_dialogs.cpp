// The two list dialogs of the Options menu: Platforms and I/O formats.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "formats/output_format.h"
#include "formats/platform.h"
#include "gui/dialogs/dialogs.h"
#include "gui/engine_text.h"

// dialogs.h declares ShowPlatformOptions, which takes a page kind. This one takes a platform
// index, so the options of a highlighted platform can open before OK selects it.
void ShowPlatformOptionsFor(QWidget* anchor, int platformIndex);

namespace {
// Rows follow the order of `names`, so a row number is also the index the engine's confirm
// functions receive. A `current` outside the list preselects nothing.
QListWidget* NameList(QDialog& dialog, const std::vector<std::string>& names, int current) {
    auto* list = new QListWidget(&dialog);
    list->setObjectName("list");
    for (const std::string& name : names) {
        list->addItem(FromEngine(name));
    }
    if (current >= 0 && current < list->count()) {
        list->setCurrentRow(current);
    }
    return list;
}
}  // namespace

// Highlighting a row only updates the "Options..." button; the choice goes to
// ConfirmPlatformsDialog on OK or a double click.
int ShowPlatformsDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("platformsDialog");
    dialog.setWindowTitle("Platforms");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Please select below the machine with which you want to work:"));
    QListWidget* list = NameList(dialog, PlatformNames(), CurrentPlatformIndex());
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    // A button with ActionRole triggers neither accepted nor rejected, so opening the options
    // leaves this dialog running.
    QPushButton* options = buttons->addButton("Options...", QDialogButtonBox::ActionRole);
    options->setObjectName("options");
    layout->addWidget(buttons);
    auto refresh = [list, options] {
        options->setEnabled(PlatformHasOptionsPage(list->currentRow()));
    };
    // NameList set the current row before the connection below existed, so the button's first
    // state has to be worked out by hand.
    refresh();
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog, refresh);
    QObject::connect(options, &QPushButton::clicked, &dialog,
                     [list, options] { ShowPlatformOptionsFor(options, list->currentRow()); });
    // Shared by OK and double click. A double click has already made its row current, so
    // currentRow() is right for both. A result other than 1 keeps the dialog open.
    auto confirm = [&dialog, list] {
        if (ConfirmPlatformsDialog(list->currentRow()) == 1) {
            dialog.done(1);
        }
    };
    QObject::connect(ok, &QPushButton::clicked, &dialog, confirm);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, confirm);
    return dialog.exec() == 1 ? 1 : 2;
}

// Works like the platform list without an options button: rows are format indexes, and closing the
// window or pressing Escape gives 0 from exec(), returned as 2.
int ShowFormatsDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("formatsDialog");
    dialog.setWindowTitle("I/O formats");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Please select one of the available formats"));
    QListWidget* list = NameList(dialog, FormatNames(), Formats.current);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    layout->addWidget(buttons);
    auto confirm = [&dialog, list] {
        if (ConfirmFormatsDialog(list->currentRow()) == 1) {
            dialog.done(1);
        }
    };
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, confirm);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, confirm);
    return dialog.exec() == 1 ? 1 : 2;
}
