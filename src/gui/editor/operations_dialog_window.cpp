/*
 * Collects two texts and a check box in a modal form and passes them unparsed to
 * RunOperationsOnSelection, whose answer decides whether the form closes.
 */
#include "gui/editor/operations_dialog_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "editor/operations_dialog.h"
#include "gui/editor/dialog_parts.h"
#include "gui/engine_text.h"

int ShowOperationsDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("operationsDialog");
    dialog.setWindowTitle("Operations on selection");
    auto* layout = new QFormLayout(&dialog);
    QLineEdit* operation = NamedEdit("", "operation");
    QLineEdit* condition = NamedEdit("", "condition");
    QCheckBox* onlyActive = NamedCheck("Only on the active plane", false, "onlyActive");
    layout->addRow("Operation (op nbr):", operation);
    layout->addRow("Condition (op nbr):", condition);
    layout->addRow(onlyActive);
    // There is no Cancel button: Escape or the window's close button rejects the dialog, which
    // gives 0 and is returned as 2.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // On false the dialog is left as it is, with both texts still in their boxes for another
        // try.
        if (RunOperationsOnSelection(ToEngine(operation->text()), ToEngine(condition->text()),
                                     onlyActive->isChecked())) {
            dialog.done(1);
        }
    });
    dialog.setMinimumWidth(320);
    return dialog.exec() == 1 ? 1 : 2;
}
