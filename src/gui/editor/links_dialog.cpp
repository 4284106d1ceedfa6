// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/links_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/plane_properties.h"
#include "gui/editor/dialog_parts.h"
#include "gui/engine_text.h"

// The box's text alone decides the links; the list below it just helps to fill it in. Cancel or
// Escape leaves without calling ApplyLinksText.
int ShowLinksDialog(QWidget* parent) {
    const MapEditor& editor = CurrentEditor();
    QDialog dialog(parent);
    dialog.setObjectName("linksDialog");
    dialog.setWindowTitle("Links");
    auto* layout = new QVBoxLayout(&dialog);
    QLabel* text = NoteLabel(
        "Please enter maps number with which you want to link the active map. Available maps "
        "appear in order as in Backgrounds -> active. For example: 1,2,3 will link the three "
        "first maps together.");
    QLineEdit* edit = NamedEdit(LinksText(editor.activePlane), "links");
    auto* planes = new QComboBox;
    planes->setObjectName("linkChoice");
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        planes->addItem(FromEngine(LinkChoiceLine(plane)));
    }
    // No entry is preselected, so the list does not look like a choice already made.
    planes->setCurrentIndex(-1);
    // The activated signal comes from a person's pick, also when the same entry is picked again,
    // and not from the setCurrentIndex above. Entries were added from plane 0 upwards, so the
    // index received is the plane's number.
    QObject::connect(planes, &QComboBox::activated, edit, [edit](int plane) {
        edit->setText(FromEngine(AppendLinkNumber(ToEngine(edit->text()), plane)));
    });
    layout->addWidget(text);
    layout->addWidget(edit);
    layout->addWidget(planes);
    AddOkCancel(&dialog, layout, [&dialog, edit] {
        ApplyLinksText(ToEngine(edit->text()));
        dialog.accept();
    });
    dialog.setMinimumWidth(360);
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}
