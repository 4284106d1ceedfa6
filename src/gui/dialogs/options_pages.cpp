// The options dialog: "General", "Conversion" (with its advanced page) and "Models" tabs. The
// pages hold what the person edits; OK hands all of it to the engine at once.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/options_dialog.h"
#include "formats/models.h"
#include "gui/dialogs/conversion_pages.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/options_pages.h"
#include "gui/engine_text.h"

namespace {
// Model names can change at any time in the Models tab, so the whole list is rebuilt. Clearing it
// loses the current row, which is why callers pass the one to show; -1 shows none. The blocker
// keeps the passing states of clear and refill from being signalled.
void FillModelNames(QComboBox* combo, int selected) {
    QSignalBlocker block(combo);
    combo->clear();
    for (const ParamModel& model : Models.models) {
        combo->addItem(FromEngine(model.name));
    }
    combo->setCurrentIndex(selected);
}
}  // namespace

// page_ is read from the engine before the controls are built and supplies their first values.
// Later edits live in the controls until Values() gathers them, except the two saving boxes, which
// are also copied when the first is clicked.
GeneralPageWidget::GeneralPageWidget(QWidget* parent) : QWidget(parent), page_(OpenGeneralPage()) {
    setObjectName("generalPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    maxObjects_ = new QLineEdit(QString::fromStdString(page_.maxObjects));
    maxObjects_->setObjectName("maxObjects");
    saveParams_ = new QCheckBox("Save map parameters");
    saveParams_->setObjectName("saveMapsParams");
    saveParams_->setToolTip("Save the modified parameters in the editor for the next time.");
    autoSave_ = new QCheckBox("Automatic saving");
    autoSave_->setObjectName("saveMapsParamsAuto");
    autoSave_->setToolTip(
        "If you tick this case, the parameters will be automatically saved when the editor is "
        "closed, else it will be saved only if you save your file.");
    model_ = new QComboBox;
    model_->setObjectName("model");
    timing_ = new QLineEdit(QString::fromStdString(page_.timing));
    timing_->setObjectName("timing");
    timing_->setToolTip(
        "Editor update interval.\nYou can reduce CPU load by increasing this value, but the "
        "editor will be less reactive and the rendering less smooth.");
    memory_ = new QComboBox;
    memory_->setObjectName("maxMemory");
    memory_->setEditable(true);
    for (const std::string& choice : MaxMemoryChoices()) {
        memory_->addItem(QString::fromStdString(choice));
    }
    // Adding the first item to an empty combo makes it current and shows its text. Setting the
    // stored value must therefore come after the loop; it need not be one of the listed choices.
    memory_->setEditText(QString::fromStdString(page_.maxMemory));
    autoFormat_ = new QCheckBox("Automatically determine the file format");
    autoFormat_->setObjectName("autoFormatSelection");
    autoFormat_->setToolTip(
        "Determine automatically the file type by looking at its extension, and applies the "
        "corresponding format. This allows you to easily mix several different formats in a "
        "single project.");

    form->addRow("Max list elem. number", maxObjects_);
    form->addRow(saveParams_);
    form->addRow(autoSave_);
    form->addRow("Default model (object lists)", model_);
    form->addRow("Timer editor", timing_);
    form->addRow("Max memory previews", memory_);
    form->addRow(autoFormat_);
    layout->addLayout(form);
    auto* note = new QLabel(
        "Note: if you don't understand an element, place the cursor over it to display (if "
        "available) a corresponding tooltip.");
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    saveParams_->setChecked(page_.saveMapsParams);
    autoSave_->setChecked(page_.saveMapsParamsAuto);
    autoSave_->setEnabled(page_.saveMapsParams);
    autoFormat_->setChecked(page_.autoFormatSelection);
    FillModelNames(model_, page_.model);
    // Both boxes go into page_, GeneralPageClicked works on it, and the automatic saving box is
    // then set again from page_. That box is enabled only while map parameters are saved. Using
    // clicked rather than toggled means setChecked calls in code don't run this.
    connect(saveParams_, &QCheckBox::clicked, this, [this] {
        page_.saveMapsParams = saveParams_->isChecked();
        page_.saveMapsParamsAuto = autoSave_->isChecked();
        GeneralPageClicked(page_);
        autoSave_->setChecked(page_.saveMapsParamsAuto);
        autoSave_->setEnabled(page_.saveMapsParams);
    });
}

// Replaces the default model picked here with the one the Models tab reports: the model just
// saved, or Models.current after a deletion.
void GeneralPageWidget::ModelsChanged(int selected) {
    FillModelNames(model_, selected);
}

// Numeric fields are passed on as the text typed, with no parsing here. The model is sent as its
// row, which is -1 when none is chosen. page_ is updated on the way and a copy returned.
GeneralPage GeneralPageWidget::Values() {
    page_.maxObjects = maxObjects_->text().toStdString();
    page_.saveMapsParams = saveParams_->isChecked();
    page_.saveMapsParamsAuto = autoSave_->isChecked();
    page_.model = model_->currentIndex();
    page_.timing = timing_->text().toStdString();
    page_.maxMemory = memory_->currentText().toStdString();
    page_.autoFormatSelection = autoFormat_->isChecked();
    return page_;
}

// tab_.working is the parameter list being edited, and the tree shows it row for row. Each change
// goes to an engine function with tab_, after which ShowParams redraws the tree and resets the
// entry fields.
ModelsPageWidget::ModelsPageWidget(QWidget* parent) : QWidget(parent), tab_(OpenModelsTab()) {
    setObjectName("modelsPage");
    auto* layout = new QVBoxLayout(this);
    list_ = new QTreeWidget;
    list_->setObjectName("params");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({"Parameter name", "Type", "Size", "Default"});
    layout->addWidget(list_, 1);

    auto* fields = new QHBoxLayout;
    name_ = new QLineEdit;
    name_->setObjectName("paramName");
    name_->setMaxLength(static_cast<int>(PARAM_NAME_MAX));
    type_ = new QComboBox;
    type_->setObjectName("paramType");
    // The order matters: the row is sent as the type index of ParamFields and set again from
    // FieldsOfParam, so Integer must stay 0 and Raw 1.
    type_->addItems({"Integer", "Raw"});
    size_ = new QLineEdit;
    size_->setObjectName("paramSize");
    size_->setMaximumWidth(60);
    default_ = new QLineEdit;
    default_->setObjectName("paramDefault");
    default_->setMaxLength(static_cast<int>(PARAM_DEFAULT_MAX));
    add_ = new QPushButton("Add");
    add_->setObjectName("addParam");
    auto* remove = new QPushButton("Delete");
    remove->setObjectName("deleteParam");
    fields->addWidget(new QLabel("Name"));
    fields->addWidget(name_, 2);
    fields->addWidget(type_);
    fields->addWidget(new QLabel("Size"));
    fields->addWidget(size_);
    fields->addWidget(new QLabel("Default val."));
    fields->addWidget(default_, 1);
    fields->addWidget(add_);
    fields->addWidget(remove);
    layout->addLayout(fields);

    auto* models = new QHBoxLayout;
    models_ = new QComboBox;
    models_->setObjectName("models");
    models_->setEditable(true);
    auto* save = new QPushButton("Save");
    save->setObjectName("saveModel");
    auto* load = new QPushButton("Load");
    load->setObjectName("loadModel");
    auto* removeModel = new QPushButton("Delete");
    removeModel->setObjectName("deleteModel");
    models->addWidget(new QLabel("Models"));
    models->addWidget(models_, 1);
    models->addWidget(save);
    models->addWidget(load);
    models->addWidget(removeModel);
    layout->addLayout(models);

    FillModelNames(models_, Models.current);
    ShowParams();
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    // The selected row isn't passed on: ModelsTabAddParam gets the same arguments whether the
    // button reads "Add" or "Update". ShowParams clears the fields, so it runs only on success and
    // a refused entry stays there to be corrected.
    connect(add_, &QPushButton::clicked, this, [this] {
        ParamFields fields{ToEngine(name_->text()), type_->currentIndex(),
                           size_->text().toStdString(), ToEngine(default_->text())};
        if (ModelsTabAddParam(tab_, fields)) {
            ShowParams();
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    // Saving goes by the text in the editable combo, so a new name can be typed. It takes effect
    // on the click, not at the dialog's OK. A negative index means nothing was saved, and no list
    // is refilled.
    connect(save, &QPushButton::clicked, this, [this] {
        int index = ModelsTabSave(tab_, ToEngine(models_->currentText()));
        if (index >= 0) {
            emit modelsChanged(index);
        }
    });
    // Unlike Save, loading goes by the combo's current row, not by the text typed in it.
    connect(load, &QPushButton::clicked, this, [this] {
        ModelsTabLoad(tab_, models_->currentIndex());
        ShowParams();
    });
    connect(removeModel, &QPushButton::clicked, this, [this] {
        if (ModelsTabDeleteModel(models_->currentIndex())) {
            emit modelsChanged(Models.current);
        }
    });
    // The page listens to its own signal, so one emission refills this combo as well as the
    // General page's, which the options dialog connects.
    connect(this, &ModelsPageWidget::modelsChanged, this,
            [this](int selected) { FillModelNames(models_, selected); });
}

// The blocker lasts to the end of the function, so rebuilding the tree sends no selection signals.
// SelectionChanged is called directly instead: nothing is selected after the rebuild, so it
// empties the fields and sets the button to "Add".
void ModelsPageWidget::ShowParams() {
    QSignalBlocker block(list_);
    list_->clear();
    for (const ModelParam& param : tab_.working) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, FromEngine(param.name));
        item->setText(1, QString::fromStdString(ParamTypeName(param.type)));
        item->setText(2, QString::number(param.size));
        item->setText(3, FromEngine(param.defaultValue));
    }
    SelectionChanged();
}

// An item can be current without being selected, for example after a Ctrl+click deselects it, so
// both are checked. Rows equal indexes in tab_.working: with two parameters and the second
// selected, row is 1 and working[1] fills the fields. With no selection row is -1 and the fields
// are cleared.
void ModelsPageWidget::SelectionChanged() {
    int row = list_->currentItem() && list_->currentItem()->isSelected()
                  ? list_->indexOfTopLevelItem(list_->currentItem())
                  : -1;
    if (row < 0 || row >= static_cast<int>(tab_.working.size())) {
        name_->clear();
        size_->clear();
        default_->clear();
        type_->setCurrentIndex(0);
        add_->setText("Add");
        return;
    }
    ParamFields fields = FieldsOfParam(tab_.working[static_cast<size_t>(row)]);
    name_->setText(FromEngine(fields.name));
    type_->setCurrentIndex(fields.typeIndex);
    size_->setText(QString::fromStdString(fields.size));
    default_->setText(FromEngine(fields.defaultValue));
    add_->setText("Update");
}

// ShowParams must follow, because rows are used as indexes into tab_.working and the two have to
// match again before the next click.
void ModelsPageWidget::DeleteSelected() {
    QTreeWidgetItem* item = list_->currentItem();
    if (item && item->isSelected()) {
        ModelsTabDeleteParam(tab_, list_->indexOfTopLevelItem(item));
        ShowParams();
    }
}

// The Delete key removes a parameter only while the list has focus, so pressing it in a text field
// or on a button never does. Returning without the base call leaves the event accepted; other keys
// keep their usual handling, such as Escape closing the dialog.
void ModelsPageWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && list_->hasFocus()) {
        DeleteSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

OptionsDialogWidget::OptionsDialogWidget(QWidget* parent) : QDialog(parent) {
    setObjectName("optionsDialog");
    setWindowTitle("Options");
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget;
    tabs_->setObjectName("tabs");
    general_ = new GeneralPageWidget;
    conversion_ = new ConversionPages;
    models_ = new ModelsPageWidget;
    tabs_->addTab(general_, "General");
    tabs_->addTab(conversion_, "Conversion");
    tabs_->addTab(models_, "Models");
    layout->addWidget(tabs_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(models_, &ModelsPageWidget::modelsChanged, general_, &GeneralPageWidget::ModelsChanged);
    // The page is enabled first on every switch, then disabled if ModelsTabAvailable says no, so
    // an earlier refusal doesn't stick. General is the opening tab and the connection is made
    // after the tabs are added, so the check first happens when the person changes tabs.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        models_->setEnabled(true);
        if (tabs_->widget(index) == models_ && !ModelsTabAvailable()) {
            models_->setEnabled(false);
        }
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });
}

// Values are taken from every page, including tabs that were never opened, since all of them are
// built and filled in the constructor. The conversion tab supplies two sets, its first page and
// its advanced page. The engine call comes before done(1), so the options are already handed over
// when exec() returns.
void OptionsDialogWidget::Ok() {
    OptionsPages pages;
    pages.general = general_->Values();
    pages.conversion = conversion_->first()->Values();
    pages.models = models_->Tab();
    pages.advanced = conversion_->advanced()->Values();
    OptionsDialogOk(pages);
    done(1);
}

// OK ends with 1 and Cancel with 2. Escape or closing the window gives 0, which is turned into 2
// here.
int ShowOptionsDialog(QWidget* parent) {
    OptionsDialogWidget dialog(parent);
    return dialog.exec() == 1 ? 1 : 2;
}
