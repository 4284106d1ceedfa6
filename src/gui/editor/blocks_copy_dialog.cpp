/*
 * Runs a modal form whose fields go to the engine as text, with no number checked here. OK gathers
 * the edits and the check box into a BlocksCopyFields and calls RunBlocksCopy; the dialog ends
 * only when that call returns true, so refused input stays on screen to be corrected.
 */
#include "gui/editor/blocks_copy_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/blocks_copy.h"
#include "gui/editor/dialog_parts.h"
#include "gui/engine_text.h"

namespace {
// One "x, y" (or "l, h") row: its label and two small edits.
void AddPairRow(QGridLayout* grid, int row, const char* label, QLineEdit*& first,
                QLineEdit*& second, const char* firstName, const char* secondName) {
    grid->addWidget(new QLabel(label), row, 0);
    // The edits are handed back through the reference parameters, so the caller's pointers are
    // valid only after this call. They start without a parent; adding them to the grid, already
    // installed on the dialog, makes the dialog their owner.
    first = NamedEdit("", firstName);
    second = NamedEdit("", secondName);
    for (QLineEdit* edit : {first, second}) {
        edit->setMaximumWidth(70);
    }
    grid->addWidget(first, row, 1);
    grid->addWidget(second, row, 2);
}
}  // namespace

int ShowBlocksCopyDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("blocksCopyDialog");
    dialog.setWindowTitle("Blocks copy");
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(
        NoteLabel("To use this function efficiently, please refer to the documentation."), 0, 0, 1,
        3);
    QLineEdit *sourceX, *sourceY, *width, *height, *destinationX, *destinationY;
    AddPairRow(grid, 1, "Source (x,y)", sourceX, sourceY, "sourceX", "sourceY");
    AddPairRow(grid, 2, "Size (l,h)", width, height, "width", "height");
    AddPairRow(grid, 3, "Destination (x,y)", destinationX, destinationY, "destinationX",
               "destinationY");
    QCheckBox* onlyActive = NamedCheck("Only on the active plane", false, "onlyActive");
    grid->addWidget(onlyActive, 4, 0, 1, 3);
    // There is no Cancel button: Escape or closing the window rejects the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    grid->addWidget(buttons, 5, 0, 1, 3);
    // Connected to this handler alone, not to QDialog::accept, or OK would close the dialog even
    // after a refusal. Capturing the local pointers by reference is sound because exec() returns
    // before they go out of scope.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        BlocksCopyFields fields;
        fields.sourceX = ToEngine(sourceX->text());
        fields.sourceY = ToEngine(sourceY->text());
        fields.width = ToEngine(width->text());
        fields.height = ToEngine(height->text());
        fields.destinationX = ToEngine(destinationX->text());
        fields.destinationY = ToEngine(destinationY->text());
        fields.onlyActive = onlyActive->isChecked();
        if (RunBlocksCopy(fields)) {
            dialog.done(1);
        }
    });
    dialog.setMinimumWidth(300);
    // A rejected dialog gives 0 from exec(), which becomes 2 here; done(1) passes through as 1.
    return dialog.exec() == 1 ? 1 : 2;
}
