// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/plane_properties_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/bits_page.h"
#include "editor/plane_properties.h"
#include "gui/editor/dialog_parts.h"
#include "gui/engine_text.h"

namespace {
// Edits one plane's properties on five tabs. The values are read once into values_, and the page
// builders fill their widgets from it. On OK, Values gathers the widgets' contents and
// ApplyPlaneProperties receives the whole set together. The Bits tab stands apart: it reads and
// writes by plane number and does not use values_.
class PlanePropertiesDialog : public QDialog {
  public:
    // values_ has to be loaded before the pages are built, because the builders read it.
    PlanePropertiesDialog(int plane, QWidget* parent)
        : QDialog(parent), plane_(plane), values_(PlanePropertiesOf(plane)) {
        setObjectName("planePropertiesDialog");
        setWindowTitle(FromEngine(PlanePropertiesTitle(plane)));
        // The callback reads widgets that the addTab calls below create, so it must not run before
        // they are done. When ApplyPlaneProperties returns false the dialog stays open with what
        // was typed.
        QTabWidget* tabs = AddPages(this, [this] {
            if (ApplyPlaneProperties(plane_, Values())) {
                accept();
            }
        });
        tabs->addTab(GeneralPage(), "General");
        tabs->addTab(PropertiesPage(), "Properties");
        tabs->addTab(AdvancedPage(), "Advanced");
        tabs->addTab(ConditionsPage(), "Conditions");
        tabs->addTab(BitsPage(), "Bits");
    }

  private:
    // Speeds and spacings stay text here and in Values; this class does not convert or check them.
    QWidget* GeneralPage() {
        QWidget* page = NamedPage("generalPage");
        const GeneralPageValues& general = values_.general;
        visible_ = NamedCheck("Display plane", general.visible, "displayPlane");
        doNotReopen_ = NamedCheck("Do not open the next time", general.doNotReopen, "doNotReopen");
        speedX_ = NamedEdit(general.speedX, "speedX");
        speedY_ = NamedEdit(general.speedY, "speedY");
        spacingX_ = NamedEdit(general.spacingX, "spacingX");
        spacingY_ = NamedEdit(general.spacingY, "spacingY");
        auto* speeds = new QGroupBox("Parallax scrolling");
        auto* speedForm = new QFormLayout(speeds);
        speedForm->addRow("Horizontal speed", speedX_);
        speedForm->addRow("Vertical speed", speedY_);
        speedForm->addRow(NoteLabel("100% represents the initial speed."));
        auto* spacings = new QGroupBox("Snap grid");
        auto* spacingForm = new QFormLayout(spacings);
        spacingForm->addRow("Horizontal spacing", spacingX_);
        spacingForm->addRow("Vertical spacing", spacingY_);
        spacingForm->addRow(NoteLabel("In the editor, press + or - to modify the grid size."));
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(visible_);
        layout->addWidget(doNotReopen_);
        layout->addWidget(speeds);
        layout->addWidget(spacings);
        layout->addStretch(1);
        return page;
    }

    QWidget* PropertiesPage() {
        QWidget* page = NamedPage("propertiesPage");
        const PropertiesPageValues& properties = values_.properties;
        width_ = NamedEdit(properties.width, "width");
        height_ = NamedEdit(properties.height, "height");
        offset_ = NamedEdit(properties.offset, "offset");
        mask_ = NamedEdit(properties.mask, "mask");
        auto* form = new QFormLayout(page);
        form->addRow("Width (in blocks)", width_);
        form->addRow("Height (in blocks)", height_);
        form->addRow("Reference tile number", offset_);
        form->addRow("Display tile mask", mask_);
        return page;
    }

    QWidget* AdvancedPage() {
        QWidget* page = NamedPage("advancedPage");
        gbaBits_ = NamedCheck("GBA bits emulation", values_.gbaBits, "gbaBits");
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(gbaBits_);
        layout->addStretch(1);
        return page;
    }

    // The list shows values_.conditions, and a row's number is the index into that vector. Add,
    // Modify and Delete change just this working copy, which is handed on with the other values on
    // OK, so Cancel drops the changes.
    QWidget* ConditionsPage() {
        QWidget* page = NamedPage("conditionsPage");
        conditions_ = new QListWidget;
        conditions_->setObjectName("conditions");
        low_ = NamedEdit("", "low");
        high_ = NamedEdit("", "high");
        replacement_ = NamedEdit("", "replacement");
        exact_ = NamedCheck("Do not increment", false, "doNotIncrement");
        auto* add = NamedButton("Add", "add");
        modify_ = NamedButton("Modify", "modify");
        delete_ = NamedButton("Delete", "delete");
        auto* fields = new QGridLayout;
        fields->addWidget(new QLabel("Values between"), 0, 0);
        fields->addWidget(low_, 0, 1);
        fields->addWidget(new QLabel("and"), 0, 2);
        fields->addWidget(high_, 0, 3);
        fields->addWidget(new QLabel("Replace with"), 1, 0);
        fields->addWidget(replacement_, 1, 1);
        fields->addWidget(exact_, 1, 2, 1, 2);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(modify_);
        buttons->addWidget(delete_);
        buttons->addStretch(1);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(conditions_, 1);
        layout->addLayout(fields);
        layout->addLayout(buttons);
        // The first fill sets the state of Modify and Delete, so both buttons must exist by now.
        // With -1 nothing is selected and both start disabled.
        FillConditions(-1);
        connect(conditions_, &QListWidget::currentRowChanged, this, [this](int row) {
            // The row is -1 when no line is current, so it is checked before it is used as an
            // index. In that case the entry fields keep their text.
            const bool selected = row >= 0 && size_t(row) < values_.conditions.size();
            modify_->setEnabled(selected);
            delete_->setEnabled(selected);
            if (!selected) {
                return;
            }
            const ConditionFields fields = ConditionFieldsOf(values_.conditions[size_t(row)]);
            low_->setText(FromEngine(fields.low));
            high_->setText(FromEngine(fields.high));
            replacement_->setText(FromEngine(fields.replacement));
            exact_->setChecked(fields.doNotIncrement);
        });
        connect(add, &QPushButton::clicked, this, [this] {
            if (const auto condition = TypedCondition();
                condition && AddCondition(values_.conditions, *condition)) {
                // The last line becomes current: with four conditions after the addition, that is
                // row 3. If the text cannot be read or AddCondition refuses it, the list and the
                // fields stay as they are.
                FillConditions(int(values_.conditions.size()) - 1);
            }
        });
        connect(modify_, &QPushButton::clicked, this, [this] {
            // The row is taken before the list is filled again, since filling clears the current
            // row. The same row is then selected again, so a person can go on modifying it.
            const int row = conditions_->currentRow();
            if (const auto condition = TypedCondition()) {
                ModifyCondition(values_.conditions, row, *condition);
                FillConditions(row);
            }
        });
        connect(delete_, &QPushButton::clicked, this, [this] {
            DeleteCondition(values_.conditions, conditions_->currentRow());
            // Nothing is selected after a deletion, so a second click on Delete cannot remove the
            // neighbouring condition. The fields keep the deleted condition's text, because
            // FillConditions does not touch them.
            FillConditions(-1);
        });
        return page;
    }

    // The fields as a condition; a required field left empty gets the caret instead.
    std::optional<PlaneCondition> TypedCondition() {
        const ConditionFields fields{ToEngine(low_->text()), ToEngine(high_->text()),
                                     ToEngine(replacement_->text()), exact_->isChecked()};
        std::optional<PlaneCondition> condition = ReadCondition(fields);
        // An empty low field gets the caret first, and blanks count as empty. With low "5" the
        // caret goes to the replacement field. The high field is not considered here.
        if (!condition) {
            (low_->text().trimmed().isEmpty() ? low_ : replacement_)->setFocus();
        }
        return condition;
    }

    // Rebuilds the list from values_.conditions and makes row `select` current, -1 meaning none.
    // It must follow each change to the vector, or rows and indices would no longer match.
    void FillConditions(int select) {
        // Clearing the list and setting the row would otherwise emit currentRowChanged, whose
        // handler overwrites the fields the person typed.
        const QSignalBlocker blocker(conditions_);
        conditions_->clear();
        for (const PlaneCondition& condition : values_.conditions) {
            conditions_->addItem(FromEngine(ConditionLine(condition)));
        }
        conditions_->setCurrentRow(select);
        // The blocked signal does not reach the handler that normally switches these buttons, so
        // they are set here.
        modify_->setEnabled(select >= 0);
        delete_->setEnabled(select >= 0);
    }

    // Update calls UpdateBitFields at once, without waiting for OK or passing through values_.
    // Lines are added from bit 0 upwards, so a row's number is the bit's number.
    QWidget* BitsPage() {
        QWidget* page = NamedPage("bitsPage");
        bits_ = new QListWidget;
        bits_->setObjectName("bits");
        for (int bit = 0; bit < BIT_COUNT; ++bit) {
            bits_->addItem(FromEngine(BitLine(plane_, bit)));
        }
        bitName_ = NamedEdit("", "fieldName");
        bitName_->setMaxLength(int(BIT_NAME_MAX) - 1);
        bitListed_ = NamedCheck("Active", false, "active");
        auto* update = NamedButton("Update", "update");
        // No bit is current yet; the row handler below enables the button once one is.
        update->setEnabled(false);
        auto* fields = new QHBoxLayout;
        fields->addWidget(new QLabel("Field name"));
        fields->addWidget(bitName_, 1);
        fields->addWidget(bitListed_);
        fields->addWidget(update);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(bits_, 1);
        layout->addLayout(fields);
        connect(bits_, &QListWidget::currentRowChanged, this, [this, update](int bit) {
            update->setEnabled(bit >= 0);
            const BitFields fields = BitFieldsOf(plane_, bit);
            bitName_->setText(FromEngine(fields.name));
            bitListed_->setChecked(fields.listed);
        });
        connect(update, &QPushButton::clicked, this, [this] {
            const int bit = bits_->currentRow();
            UpdateBitFields(plane_, bit, {ToEngine(bitName_->text()), bitListed_->isChecked()});
            // Rewriting this one line, rather than filling the list again, keeps the row current
            // and the fields unchanged.
            if (QListWidgetItem* line = bits_->item(bit)) {
                line->setText(FromEngine(BitLine(plane_, bit)));
            }
        });
        return page;
    }

    PlanePropertiesValues Values() const {
        // The copy brings along the conditions as edited on their page; the assignments below then
        // replace what the other widgets hold.
        PlanePropertiesValues values = values_;
        // The braces fill the members by position. The four texts look alike to the compiler, so
        // swapping two of them, or reordering the struct's members, would mix up speeds and
        // spacings without an error. The same holds for the four properties below.
        values.general = {visible_->isChecked(),       doNotReopen_->isChecked(),
                          ToEngine(speedX_->text()),   ToEngine(speedY_->text()),
                          ToEngine(spacingX_->text()), ToEngine(spacingY_->text())};
        values.properties = {ToEngine(width_->text()), ToEngine(height_->text()),
                             ToEngine(offset_->text()), ToEngine(mask_->text())};
        values.gbaBits = gbaBits_->isChecked();
        return values;
    }

    int plane_;
    PlanePropertiesValues values_;  // the conditions are the page's working copy
    // The page builders set these pointers, and the widgets belong to their pages through Qt's
    // parent links, so nothing here deletes them.
    QCheckBox *visible_, *doNotReopen_, *gbaBits_, *exact_, *bitListed_;
    QLineEdit *speedX_, *speedY_, *spacingX_, *spacingY_;
    QLineEdit *width_, *height_, *offset_, *mask_;
    QLineEdit *low_, *high_, *replacement_, *bitName_;
    QListWidget *conditions_, *bits_;
    QPushButton *modify_ = nullptr, *delete_ = nullptr;
};
}  // namespace

int ShowPlaneProperties(int plane, QWidget* parent) {
    // Checked before the dialog is made, because its constructor already reads the plane. A plane
    // that does not exist gives the same 2 as Cancel.
    if (!CurrentEditor().HasPlane(plane)) {
        return 2;
    }
    PlanePropertiesDialog dialog(plane, parent);
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}
