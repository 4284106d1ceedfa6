/*
 * Builds a modal form from the engine's list of parameter rows and gives the edited texts back as
 * a plain list of strings. RowsPanel lays the rows out at fixed positions and collects the edits
 * in row order. ShowObjectParametersDialog puts that panel in a scroll area sized to the screen
 * and, on OK, reads the edits in the same order, so a text's position is what ties it to its
 * parameter.
 */
#include "gui/editor/object_parameters_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "editor/list_editing.h"
#include "gui/engine_text.h"

namespace {
// The rows' panel: each row 20 pixels below the last, the name at 6 and its edit at 120, both
// 100 x 18; 230 wide and 20 x count + 18 high.
constexpr int kRowStep = 20, kRowTop = 10, kFieldWidth = 100, kFieldHeight = 18;
constexpr int kLabelLeft = 6, kEditLeft = 120, kPanelWidth = 230, kPanelExtra = 18;

// The panel owns the labels and edits; `edits` receives plain pointers, valid as long as the panel
// lives.
QWidget* RowsPanel(const std::vector<ObjectParamRow>& rows, std::vector<QLineEdit*>& edits) {
    auto* panel = new QWidget;
    panel->setObjectName("rows");
    // Three rows give 20 x 3 + 18 = 78 pixels: the last row starts at 10 + 40 = 50 and ends at 68,
    // leaving 10 below it. The fixed size also matters to the caller, which reads it to size the
    // scroll area.
    panel->setFixedSize(kPanelWidth, kRowStep * int(rows.size()) + kPanelExtra);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int top = kRowTop + kRowStep * int(k);
        auto* label = new QLabel(FromEngine(rows[k].label), panel);
        label->setGeometry(kLabelLeft, top, kFieldWidth, kFieldHeight);
        auto* edit = new QLineEdit(FromEngine(rows[k].value), panel);
        edit->setObjectName(QString("param%1").arg(k));
        edit->setGeometry(kEditLeft, top, kFieldWidth, kFieldHeight);
        edits.push_back(edit);
    }
    return panel;
}
}  // namespace

int ShowObjectParametersDialog(QWidget* parent) {
    const std::optional<std::vector<ObjectParamRow>> rows = SelectedObjectParamRows();
    if (!rows) {
        return -1;
    }
    QDialog dialog(parent);
    dialog.setObjectName("objectParametersDialog");
    dialog.setWindowTitle("Object parameters");
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 6);
    std::vector<QLineEdit*> edits;
    // A model may have up to 100 parameters: past the screen's height the rows scroll.
    auto* scroll = new QScrollArea(&dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(RowsPanel(*rows, edits));
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // With 1040 pixels available the rows get 920, so 40 rows (818) fit and 50 rows (1018) scroll.
    // On a very low screen the area still keeps up to 100 pixels.
    const int room = screen ? screen->availableGeometry().height() - 120 : 600;
    const QSize panel = scroll->widget()->size();
    scroll->setFixedHeight(std::min(panel.height(), std::max(room, 100)));
    // The vertical bar takes its width from the area, so that width is added when the rows scroll;
    // otherwise the bar would cover the right end of the panel.
    scroll->setFixedWidth(panel.width() + (panel.height() > scroll->height()
                                               ? scroll->verticalScrollBar()->sizeHint().width()
                                               : 0));
    layout->addWidget(scroll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    buttons->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        std::vector<std::string> fields;
        for (const QLineEdit* edit : edits) {
            fields.push_back(ToEngine(edit->text()));
        }
        StoreSelectedObjectParams(fields);
        dialog.done(1);
    });
    if (!edits.empty()) {
        edits.front()->setFocus();
        edits.front()->selectAll();
    }
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Escape, Cancel and closing the window end with a result other than 1 and so return 2.
    return dialog.exec() == 1 ? 1 : 2;
}
