/*
 * Shows what the project tree has selected and runs the creation forms. ShowItem first empties the
 * panel, then fills it for a record, a category or nothing, and Refresh repeats that for the
 * current item. Bank and width choices are written into widths_ and take effect through Refresh,
 * which builds the picture again. A form's run goes out through the longWork signal, and what it
 * made is selected later from the event loop, because filling the panel deletes the form.
 */
#include "gui/element_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "app/window_commands.h"
#include "base/settings.h"
#include "base/text_values.h"
#include "gui/dialogs/dialogs.h"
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
    bankLabel_ = new QLabel("Bank", this);
    bank_ = new QComboBox(this);
    bank_->setObjectName("bank");
    bankLabel_->setBuddy(bank_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(facts_);
    buttons->addSpacing(16);
    buttons->addWidget(edit_);
    buttons->addWidget(config_);
    buttons->addWidget(options_);
    buttons->addSpacing(16);
    buttons->addWidget(bankLabel_);
    buttons->addWidget(bank_);
    buttons->addStretch();
    formArea_ = new QWidget(this);
    auto* formLayout = new QVBoxLayout(formArea_);
    formLayout->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview_);
    layout->addLayout(buttons);
    layout->addWidget(formArea_, 1);
    // Takes up the slack while formArea_ is hidden, so the preview and buttons stay at the top.
    layout->addStretch();
    // The buttons act on the tree's selected record as it is now: indexes move when records
    // before it are removed.
    connect(config_, &QPushButton::clicked, this,
            [this] { ShowConfigMenu(tree_->RecordOf(tree_->currentItem())); });
    connect(options_, &QPushButton::clicked, this, [this] {
        int index = tree_->RecordOf(tree_->currentItem());
        if (index >= 0) {
            ShowWidthOptions(Project[index].Type() == TYPE_TILESET);
        }
    });
    // activated comes only from the user's choice, not from setCurrentIndex, so filling the list
    // in ShowBankList cannot lead back into Refresh.
    connect(bank_, &QComboBox::activated, this, &ElementPanel::BankChosen);
    // Comes last because it uses the widgets made above. The statusText it emits reaches nobody,
    // as nothing can be connected before the constructor returns.
    ShowItem(nullptr);
}

// The buttons' row is taken as its tallest member, with one layout gap above it and one below.
// With a room 400 high, a row of 24 and a spacing of 6, the preview gets 400 - 36 = 364. A layout
// without a uniform spacing reports -1, which counts as 0.
void ElementPanel::FitPreview(QSize room) {
    const int spacing = std::max(0, layout()->spacing());
    const int buttons = std::max(
        {edit_->sizeHint().height(), facts_->sizeHint().height(), options_->sizeHint().height()});
    preview_->SetZoom(preview_->ZoomFor(room - QSize(0, buttons + 2 * spacing)));
}

uint32_t ElementPanel::Background() const {
    // The mask drops the alpha byte: 0xFFF0F0F0 becomes 0x00F0F0F0.
    return palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
}

void ElementPanel::ClearButtons() {
    facts_->clear();
    for (QPushButton* button : {edit_, config_, options_}) {
        button->hide();
    }
    bankLabel_->hide();
    bank_->hide();
    // Deleted at once, not later, so this must not run inside a signal of the form's own widgets.
    // The QPointer turns null by itself, and Confirm then finds no form.
    if (form_) {
        delete form_;
    }
    formArea_->hide();
    preview_->Clear();
    preview_->hide();
    // Folders and categories set no picture of their own, so Picture() gives an empty one for
    // them.
    picture_ = ElementPicture{};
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
    if (record.IsFolder()) {
        emit statusText("Personnal directory " + FromEngine(record.name));
        return;
    }
    emit statusText(FromEngine(record.name) + " (" + FromPath(record.file) + ")");
    preview_->show();
    // The chosen bank survives a Refresh of the same file and is dropped for another file. This
    // has to precede BuildElementPicture, which reads widths_. Folders return earlier, so passing
    // over one does not reset the bank.
    if (record.file != shownFile_) {
        widths_.tilesetBank = TILESET_BANK_OF_MAP;
        shownFile_ = record.file;
    }
    ElementPicture picture = BuildElementPicture(record, Background(), widths_);
    ShownPicture shown;
    shown.kind = picture.kind;
    shown.width = picture.shown.width;
    shown.height = picture.shown.height;
    shown.tileWidth = std::max(1, Settings.convert.tilex);
    shown.tileHeight = std::max(1, Settings.convert.tiley);
    // Tile and palette sizes are kept at 1 or more, whatever the settings hold.
    shown.paletteWidth = std::max(1, widths_.paletteWidth);
    // A tileset's facts line starts with its tile count ("%i tiles").
    shown.tileCount = picture.kind == PREVIEW_TILESET ? std::atoi(picture.facts.c_str()) : 0;
    preview_->Show(shown, Background());
    facts_->setText(FromEngine(picture.facts));
    // Kept before the bank list is filled: BankChosen later reads banksFromMap from here and must
    // see the value the list was built with.
    picture_ = picture;
    switch (record.Type()) {
        case TYPE_MAP:
            edit_->show();
            config_->show();
            // The menu acts on the companion script, so the button is greyed when that file does
            // not exist.
            config_->setEnabled(ElementFileExists(ElementScriptName(record.file)));
            break;
        case TYPE_TILESET:
            options_->show();
            ShowBankList(picture);
            break;
        case TYPE_PALETTE:
            options_->show();
            break;
        default:
            break;
    }
}

namespace {
// Palettes is also the answer for a type not named here.
CreationForm FormOf(ElementType type) {
    switch (type) {
        case TYPE_TILESET:
            return CreationForm::Tilemap;
        case TYPE_MAP:
            return CreationForm::GiantMap;
        case TYPE_LIST:
            return CreationForm::ObjectList;
        case TYPE_BITMAP:
            return CreationForm::SimpleImage;
        default:
            return CreationForm::Palettes;
    }
}
}  // namespace

void ElementPanel::ShowCategory(ElementType type) {
    emit statusText(QString(CategoryLabel(type)));
    formArea_->show();
    form_ = ShowCreationForm(FormOf(type), formArea_);
    if (!form_) {
        return;
    }
    formArea_->layout()->addWidget(form_);
    form_->show();
    // "Ok!" runs as the window's long work: "Please wait...", input refused, Stop.
    if (auto* ok = form_->findChild<QPushButton*>("ok")) {
        // Drops every connection of the button's click, including those ShowCreationForm may have
        // made, so that a click runs the form once, through Confirm.
        disconnect(ok, &QPushButton::clicked, nullptr, nullptr);
        connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    }
}

// Works only if longWork is handled before emit returns: the work writes to the local variable
// created by reference, and the result is read right after. With no handler connected it stays
// false.
bool ElementPanel::Confirm() {
    if (!form_) {
        return false;
    }
    bool created = false;
    // A guarded copy, tested again when the work starts, since the form may have been deleted by
    // then.
    QPointer<QWidget> form = form_;
    const int addedBefore = tree_->AddedCount();
    emit longWork([&created, form] {
        if (form) {
            created = RunCreationForm(form);
        }
    });
    if (created) {
        // The difference counts what this run alone added: 3 before and 5 after gives 2.
        ShowCreatedElement(tree_->AddedCount() - addedBefore);
    }
    return created;
}

void ElementPanel::ShowCreatedElement(int addedCount) {
    const int index = ElementShownAfterCreation(addedCount);
    if (index < 0) {
        return;
    }
    // Selecting it replaces the form, whose Ok! button may be what called: the selection waits
    // until that click has returned. The record is found again by what it is, in case the table
    // moved meanwhile.
    const Element record = Project[index];
    // Holds a copy of the record, not its index or a reference, which may be stale when the event
    // loop gets here. If the panel is destroyed first, the call is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, record] {
            for (int i = 0; i < Project.count(); ++i) {
                const Element& now = Project[i];
                // The first record equal in type, name and file is taken. If none is left, nothing
                // is selected and no signal is sent.
                if (now.Type() == record.Type() && now.name == record.name &&
                    now.file == record.file) {
                    tree_->SelectRecord(i);
                    emit createdElementShown();
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

void ElementPanel::ShowConfigMenu(int index) {
    if (index < 0) {
        return;
    }
    // Copied because menu.exec runs its own event loop, during which the record may move or go;
    // both actions use this copy.
    std::string file = Project[index].file;
    QMenu menu(this);
    menu.setObjectName("configMenu");
    connect(menu.addAction("Open"), &QAction::triggered, this, [this, file] {
        std::string script = ElementScriptName(file);
        if (!OpenElementFile(script)) {
            emit statusText("Unable to open " + FromPath(script));
        }
    });
    connect(menu.addAction("Delete"), &QAction::triggered, this, [this, file] {
        if (DeleteCompanionScript(file)) {
            // Greyed directly, without a Refresh, as only the script has gone and the picture is
            // unchanged.
            config_->setEnabled(false);
        }
    });
    menu.exec(config_->mapToGlobal(QPoint(0, config_->height())));
}

// With fewer than two banks there is nothing to choose, and the list stays hidden as ClearButtons
// left it.
void ElementPanel::ShowBankList(const ElementPicture& picture) {
    if (picture.kind != PREVIEW_TILESET || picture.banks < 2) {
        return;
    }
    const QSignalBlocker quiet(bank_);
    bank_->clear();
    for (const std::string& choice : TilesetBankChoices(picture.banks, picture.banksFromMap)) {
        bank_->addItem(FromEngine(choice));
    }
    bank_->setCurrentIndex(TilesetBankChoiceIndex(widths_.tilesetBank, picture.banksFromMap));
    bankLabel_->show();
    bank_->show();
}

// Turns the list position back into a bank, the reverse of TilesetBankChoiceIndex in ShowBankList.
// The Refresh shows the same file, so ShowRecord keeps the new bank and selects it again in the
// refilled list.
void ElementPanel::BankChosen(int index) {
    widths_.tilesetBank = TilesetBankOfChoiceIndex(index, picture_.banksFromMap);
    Refresh();
}

void ElementPanel::ShowWidthOptions(bool tileset) {
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->addWidget(new QLabel("Width", content));
    auto* list = new QComboBox(content);
    list->setObjectName("width");
    list->setEditable(true);
    for (const std::string& choice : tileset ? TilesetWidthChoices() : PaletteWidthChoices()) {
        list->addItem(FromEngine(choice));
    }
    int width = tileset ? widths_.tilesetWidth : widths_.paletteWidth;
    // The list is editable, so the current width shows even when it is not among the choices, and
    // another can be typed.
    list->setEditText(QString::number(width));
    layout->addWidget(list);
    bool changed = false;
    // The callback stores the typed width in widths_ and notes whether it changed. It writes to a
    // local by reference, so it must have run by the time PopupPanel returns.
    PopupPanel(options_, content, [this, list, tileset, &changed] {
        std::string text = ToEngine(list->currentText());
        changed =
            tileset ? ApplyTilesetWidthText(widths_, text) : ApplyPaletteWidthText(widths_, text);
    });
    // Done after the popup has returned, since Refresh hides and rebuilds the buttons, including
    // the one the popup was opened from.
    if (changed) {
        Refresh();
    }
}
