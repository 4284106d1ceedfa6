/*
 * Shows one form for creating a tilemap, an image, a giant map or an object list, and turns its
 * controls into the struct that the matching Run...Form() function takes. The constructor picks a
 * builder by kind, and the builders file controls in texts_, checks_ and combos_ under FORM_ ids,
 * where the other methods and the script hooks find them. On the image forms UpdateFormState()
 * enables controls by the current choices, so it may run only once the builder has finished. The
 * "Ok!" button, Enter, the script's confirmation and RunCreationForm() lead to Run(). The script
 * hooks are global and serve one form at a time.
 */
#include "gui/dialogs/creation_form_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/host.h"
#include "base/paths.h"
#include "base/settings.h"
#include "convert/creation_form.h"
#include "formats/models.h"
#include "formats/platform.h"
#include "gui/dialogs/conversion_pages.h"
#include "gui/engine_text.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "script/script_identifiers.h"

namespace {
// The form that the script statements reach (the newest one).
QPointer<CreationFormWidget> scriptForm;

// The tristate "Existing..." boxes have a third state that the engine tells apart from ticked, so
// isChecked() would not do here: it is true for both.
int EngineCheckState(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked:
            return FORM_CHECKED;
        case Qt::PartiallyChecked:
            return FORM_THIRD;
        default:
            return FORM_UNCHECKED;
    }
}

// Inverse of EngineCheckState() for scripts. On a tristate box any value other than FORM_THIRD and
// FORM_UNCHECKED ticks it.
void SetEngineCheckState(QCheckBox* box, int state) {
    if (box->isTristate()) {
        box->setCheckState(state == FORM_THIRD       ? Qt::PartiallyChecked
                           : state != FORM_UNCHECKED ? Qt::Checked
                                                     : Qt::Unchecked);
    } else {
        // The third state becomes a plain tick here. Passing Qt::PartiallyChecked to
        // setCheckState() would turn a two-state box into a tristate one.
        box->setChecked(state != 0);
    }
}

// The order of the items matters: the forms pass on currentIndex() as the choice, not the text.
// The combo has no parent yet and gets its owner when a layout of the form takes it.
QComboBox* Combo(const std::vector<std::string>& items, const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    for (const std::string& item : items) {
        combo->addItem(FromEngine(item));
    }
    return combo;
}

// Keeps the selection by position, not by name. With index 2 selected, a new list of five items
// keeps 2, while a list of two falls back to 0. A combo that was empty has index -1 and also goes
// to 0; if the new list is empty, Qt leaves it at -1. Signals are blocked so that the passing
// states of clear() and addItem() reach no slot.
void Refill(QComboBox* combo, const std::vector<std::string>& items) {
    int current = combo->currentIndex();
    QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& item : items) {
        combo->addItem(FromEngine(item));
    }
    combo->setCurrentIndex(current >= 0 && current < combo->count() ? current : 0);
}

}  // namespace

// Asks for a custom block size, starting from the sizes in the settings. The result is true only
// after an accepted OK; callers must not use width and height otherwise.
bool AskTileSize(QWidget* parent, bool existingTileset, int& width, int& height) {
    QDialog dialog(parent);
    dialog.setObjectName("tileSizeDialog");
    dialog.setWindowTitle("Tile size setting");
    auto* form = new QFormLayout(&dialog);
    auto* widthEdit = new QLineEdit(QString::number(Settings.convert.tilex));
    widthEdit->setObjectName("width");
    auto* heightEdit = new QLineEdit(QString::number(Settings.convert.tiley));
    heightEdit->setObjectName("height");
    form->addRow("Blocks width", widthEdit);
    form->addRow("Blocks height", heightEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // The dialog closes only when TileSizeDialogOk() accepts the texts. On refusal it stays
        // open with what was typed, so the user can correct it.
        if (TileSizeDialogOk(widthEdit->text().toStdString(), heightEdit->text().toStdString(),
                             existingTileset, width, height)) {
            dialog.accept();
        }
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted;
}

// The kinds that cannot be filled in show a notice and return early. They have no grid and no
// controls, which is why Run() tests grid_, and they do not take the script hooks from a form that
// already has them.
CreationFormWidget::CreationFormWidget(CreationForm kind, QWidget* parent)
    : QWidget(parent), kind_(kind), blockSize_(std::make_unique<BlockSizeList>()) {
    setObjectName("creationForm");
    auto* outer = new QVBoxLayout(this);
    auto notice = [this, outer](const char* text) {
        auto* label = new QLabel(text, this);
        label->setObjectName("notice");
        label->setWordWrap(true);
        outer->addWidget(label);
        outer->addStretch(1);
    };
    // Indexed by the value of CreationForm, so the entries must stay in the order of the enum.
    static const char* const titles[] = {"Create a tilemap", "Create a simple image",
                                         "Create a new table to use as a giant map",
                                         "Create a new object list", ""};
    if (kind == CreationForm::Palettes) {
        notice("Palettes are generated with images conversions");
        return;
    }
    if (kind == CreationForm::GiantMap && !ProjectHasTileset()) {
        notice("You must at least have one tileset and one palette to create a map!");
        return;
    }
    if (kind == CreationForm::ObjectList && !ProjectHasTileset()) {
        notice("You must at leaste have a tileset to create a list!");
        return;
    }
    auto* title = new QLabel(titles[static_cast<int>(kind)], this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    title->setFont(font);
    outer->addWidget(title);
    grid_ = new QGridLayout;
    grid_->setColumnStretch(1, 1);
    outer->addLayout(grid_);
    *blockSize_ = NewBlockSizeList();
    // The block size list has to be filled before this point, because AddBlockSizeRow() copies its
    // items and its selection into the combo.
    switch (kind) {
        case CreationForm::Tilemap:
            BuildImageForm(true);
            break;
        case CreationForm::SimpleImage:
            BuildImageForm(false);
            break;
        case CreationForm::GiantMap:
            BuildGiantMapForm();
            break;
        default:
            BuildObjectListForm();
            break;
    }
    BuildButtons(kind == CreationForm::Tilemap || kind == CreationForm::SimpleImage);
    outer->addStretch(1);
    // Needs the finished form: on a tilemap it reaches the "Map size" combo, one of the last
    // controls that BuildImageForm() makes.
    UpdateFormState();
    InstallScriptHooks();
}

// An older form that closes while a newer one is open must leave the hooks alone, as they now
// serve the newer one. scriptForm still equals this here, since a QPointer is cleared only later,
// by the base class destructors. Closing the newest form clears the hooks; an older form still
// open does not get them back.
CreationFormWidget::~CreationFormWidget() {
    if (scriptForm == this || scriptForm.isNull()) {
        ScriptControls.setText = nullptr;
        ScriptControls.setCheck = nullptr;
        ScriptControls.selectCombo = nullptr;
        ConfirmCreationForm = nullptr;
    }
}

// Adds label, field and, if browse is set, a button in columns 0, 1 and 2 of the next row. The
// button's object name is the field's name plus "Browse", as in "mapFileBrowse".
QLineEdit* CreationFormWidget::AddFileRow(const QString& label, const char* name,
                                          std::function<void()> browse) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    grid_->addWidget(new QLabel(label), row_, 0);
    grid_->addWidget(edit, row_, 1);
    if (browse) {
        auto* button = new QPushButton("Browse...");
        button->setObjectName(QString(name) + "Browse");
        connect(button, &QPushButton::clicked, this, browse);
        grid_->addWidget(button, row_, 2);
        // This button is kept because UpdateFormState() enables and disables it together with the
        // map's file field.
        if (std::string(name) == "mapFile") {
            mapBrowse_ = button;
        }
    }
    ++row_;
    return edit;
}

QComboBox* CreationFormWidget::AddComboRow(const QString& label, QComboBox* combo) {
    grid_->addWidget(new QLabel(label), row_, 0);
    grid_->addWidget(combo, row_++, 1);
    return combo;
}

// Stores the combo under FORM_COMBO_TILES, which BlockSizeChosen() and Run() rely on. The
// connected signal, activated, comes from the user's choice alone, so setting the index in code
// does not open the size dialog; the script hook therefore calls BlockSizeChosen() itself.
void CreationFormWidget::AddBlockSizeRow(const QString& label) {
    QComboBox* combo = AddComboRow(label, Combo(blockSize_->items, "blockSize"));
    combo->setCurrentIndex(blockSize_->selected);
    combos_[FORM_COMBO_TILES] = combo;
    connect(combo, &QComboBox::activated, this, [this](int index) { BlockSizeChosen(index); });
}

// Builds both image forms. FORM_TEXT_2 is the tileset file on a tilemap and the bitmap file on a
// simple image; FORM_TEXT_4 and several boxes and lists exist on a tilemap only, so shared code
// must check for them before use.
void CreationFormWidget::BuildImageForm(bool tilemap) {
    texts_[FORM_TEXT_1] = AddFileRow("Source image", "source", [this] { BrowseSource(); });
    QLineEdit* target = nullptr;
    if (tilemap) {
        // The lambda looks up texts_[FORM_TEXT_2] when the button is clicked, not now, so it may
        // name a field that is stored only after this call returns.
        target = AddFileRow("Destination for the tileset", "tilesetFile",
                            [this] { BrowseDestination(texts_[FORM_TEXT_2], ".til.c"); });
    } else {
        target = AddFileRow("Destination for the bitmap", "bitmapFile",
                            [this] { BrowseDestination(texts_[FORM_TEXT_2], ".bmp.c"); });
    }
    texts_[FORM_TEXT_2] = target;
    texts_[FORM_TEXT_3] = AddFileRow("Destination for the palette", "paletteFile",
                                     [this] { BrowseDestination(texts_[FORM_TEXT_3], ".pal.c"); });
    if (tilemap) {
        texts_[FORM_TEXT_4] = AddFileRow("Destination for the map", "mapFile", [this] {
            BrowseDestination(texts_[FORM_TEXT_4], ".map.c");
        });
    }
    // The C name follows the image, whoever sets it (Browse, typing, a script).
    cName_ = AddFileRow("C name", "cName", nullptr);
    // textChanged also fires for setText(), which is how Browse and scripts get here.
    // UpdateFormState() reads colourMode_, created further down, hence the test for null.
    connect(texts_[FORM_TEXT_1], &QLineEdit::textChanged, this, [this](const QString& source) {
        cName_->setText(FromEngine(CNameOfSource(ToPath(source))));
        if (colourMode_ != nullptr) {  // the form is complete
            UpdateFormState();
        }
    });
    if (tilemap) {
        combos_[FORM_COMBO_MAP] = AddComboRow("Map type", Combo(MapTypeChoices(), "mapType"));
        combos_[FORM_COMBO_MAP]->setCurrentIndex(MAP_TYPE_16);
    }
    // The list starts empty and is filled by FillElementLists() below. The box reports clicked,
    // which setCheckState() does not emit, so code that sets the box must call UpdateFormState()
    // itself.
    auto existingRow = [this](const char* label, const char* boxName, int32_t boxId,
                              const char* listName, int32_t listId) {
        auto* box = new QCheckBox(label);
        box->setObjectName(boxName);
        box->setTristate(true);
        checks_[boxId] = box;
        combos_[listId] = Combo({}, listName);
        grid_->addWidget(box, row_, 0);
        grid_->addWidget(combos_[listId], row_++, 1);
        connect(box, &QCheckBox::clicked, this, [this] { UpdateFormState(); });
    };
    existingRow("Existing palette", "existingPalette", FORM_CHECK_PALETTE, "paletteList",
                FORM_COMBO_PALETTE);
    if (tilemap) {
        existingRow("Existing tileset", "existingTileset", FORM_CHECK_TILESET, "tilesetList",
                    FORM_COMBO_TILESET);
        auto* makeMap = new QCheckBox("Generate a map");
        makeMap->setObjectName("makeMap");
        makeMap->setChecked(true);
        checks_[FORM_CHECK_MAP] = makeMap;
        grid_->addWidget(makeMap, row_++, 0, 1, 2);
        connect(makeMap, &QCheckBox::clicked, this, [this] { UpdateFormState(); });
    }
    // Has to come after both list combos exist, since it skips a list that is not in combos_ yet.
    FillElementLists();

    colourMode_ = Combo(ColourModeChoices(), "colourMode");
    // The index is set before the signal is connected. Otherwise the change would run
    // UpdateFormState() while the map size combo of a tilemap is still absent.
    colourMode_->setCurrentIndex(Platforms.currentMode);
    auto* colours = new QLineEdit(FromEngine(ColoursTextForMode(Platforms.currentMode)));
    colours->setObjectName("colours");
    colours->setMaximumWidth(70);
    texts_[FORM_TEXT_5] = colours;
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colourMode_, 1);
    colourRow->addWidget(colours);
    grid_->addWidget(new QLabel("Colors / max."), row_, 0);
    grid_->addLayout(colourRow, row_++, 1);
    // Choosing another mode replaces whatever was typed in the colours field with the text for
    // that mode, then refreshes the enabled controls, as the mode is one of the inputs of
    // ImageFormState().
    connect(colourMode_, &QComboBox::currentIndexChanged, this, [this](int mode) {
        texts_[FORM_TEXT_5]->setText(FromEngine(ColoursTextForMode(mode)));
        UpdateFormState();
    });
    BuildOutputRow();
    if (!tilemap) {
        return;
    }
    combos_[FORM_COMBO_SIZE] = AddComboRow("Map size", Combo(MapSizeChoices(), "mapSize"));
    auto* optimize = new QCheckBox("Optimized tileset");
    optimize->setObjectName("optimizeTiles");
    optimize->setChecked(true);
    checks_[FORM_CHECK_OPTIMIZE] = optimize;
    grid_->addWidget(optimize, row_, 0);
    // The command's +flip and +share, beside the merging of identical tiles they go beyond.
    mirrorTiles_ = new QCheckBox("Mirrored tiles once");
    mirrorTiles_->setObjectName("mirrorTiles");
    // This is only the starting value. A later change of the setting through "More..." is carried
    // over in BuildButtons().
    mirrorTiles_->setChecked(NewImageForm().options.mirrorTiles);
    mirrorTiles_->setToolTip(
        "A tile that is another tile mirrored horizontally, vertically or both is not stored "
        "again: its map entries carry the mirror bits (16-bit text maps; +flip).");
    shareBankTiles_ = new QCheckBox("Banks share tiles");
    shareBankTiles_->setObjectName("shareBankTiles");
    shareBankTiles_->setToolTip(
        "With more colours than one 16-colour bank holds, tiles whose pixels are equal in their "
        "own banks are stored once, each map entry keeping its bank (+share).");
    auto* merges = new QHBoxLayout;
    merges->addWidget(mirrorTiles_);
    merges->addWidget(shareBankTiles_);
    merges->addStretch(1);
    grid_->addLayout(merges, row_++, 1, 1, 2);
    AddBlockSizeRow("Block size");
}

// The command's +exact, +header, +bin and comp= as boxes, started from the settings that give
// the command's defaults.
void CreationFormWidget::BuildOutputRow() {
    const ImageForm defaults = NewImageForm();
    exactColours_ = new QCheckBox("Exact colours");
    exactColours_->setObjectName("exactColours");
    exactColours_->setToolTip(
        "Every colour of the image is kept; when they do not fit, nothing is written and the "
        "colours that do not fit are listed (+exact).");
    header_ = new QCheckBox("Header");
    header_->setObjectName("headerFile");
    header_->setChecked(defaults.gameReady.header);
    header_->setToolTip("A header beside the files declares the arrays and their sizes (+header).");
    binary_ = new QCheckBox("Binary files");
    binary_->setObjectName("binaryFiles");
    binary_->setChecked(defaults.gameReady.binary);
    binary_->setToolTip(
        "Raw little-endian bytes in .bin files instead of .c files, for .incbin (+bin).");
    std::vector<std::string> names;
    // The order must match the values of ConsoleCompression, because ReadOutputRow() casts the
    // combo's index straight to the enum: the third item, index 2, has to be the kind whose value
    // is 2. A new kind added here in another place would silently select the wrong compression.
    for (ConsoleCompression kind :
         {ConsoleCompression::None, ConsoleCompression::Lz77, ConsoleCompression::RunLength,
          ConsoleCompression::Huffman4, ConsoleCompression::Huffman8}) {
        names.emplace_back(CompressionName(kind));
    }
    compression_ = Combo(names, "compression");
    compression_->setToolTip(
        "Every array but the palette compressed for the console's BIOS decompression calls "
        "(comp=).");
    auto* output = new QHBoxLayout;
    output->addWidget(exactColours_);
    output->addWidget(header_);
    output->addWidget(binary_);
    output->addWidget(new QLabel("Compression"));
    output->addWidget(compression_);
    output->addStretch(1);
    grid_->addWidget(new QLabel("Output"), row_, 0);
    grid_->addLayout(output, row_++, 1, 1, 2);
}

// Copies the output row into a form that Run() is filling. The controls exist on the two image
// forms only, so it must not be called for the other kinds.
void CreationFormWidget::ReadOutputRow(ImageForm& form) const {
    form.exactColours = exactColours_->isChecked();
    form.gameReady.header = header_->isChecked();
    form.gameReady.binary = binary_->isChecked();
    const auto compression = ConsoleCompression(compression_->currentIndex());
    // One choice covers bitmap, tileset and map alike. The palette's entry is not touched and
    // keeps the value that ImageForm starts with.
    for (int kind : {KIND_BITMAP, KIND_TILESET, KIND_MAP}) {
        form.gameReady.compression[size_t(kind)] = compression;
    }
}

// Reuses the text ids with other meanings: FORM_TEXT_2 and FORM_TEXT_3 are the table's width and
// height here, not files. The sizes stay text until RunGiantMapForm() gets them.
void CreationFormWidget::BuildGiantMapForm() {
    texts_[FORM_TEXT_1] = AddFileRow("File to create", "file",
                                     [this] { BrowseDestination(texts_[FORM_TEXT_1], ".map.c"); });
    GiantMapForm defaults = NewGiantMapForm();
    auto* width = new QLineEdit(QString::fromStdString(defaults.widthText));
    width->setObjectName("tableWidth");
    auto* height = new QLineEdit(QString::fromStdString(defaults.heightText));
    height->setObjectName("tableHeight");
    texts_[FORM_TEXT_2] = width;
    texts_[FORM_TEXT_3] = height;
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(width);
    sizeRow->addWidget(height);
    grid_->addWidget(new QLabel("Table size (l,h [blocks])"), row_, 0);
    grid_->addLayout(sizeRow, row_++, 1);
    combos_[FORM_COMBO_MAP] = AddComboRow("Map type", Combo(MapTypeChoices(), "mapType"));
    combos_[FORM_COMBO_MAP]->setCurrentIndex(defaults.mapType);
    combos_[FORM_COMBO_TILESET] = AddComboRow("Tileset to use", Combo({}, "tilesetList"));
    combos_[FORM_COMBO_PALETTE] = AddComboRow("Palette to use", Combo({}, "paletteList"));
    FillElementLists();
    AddBlockSizeRow("Blocks size");
}

// The chosen path goes through ListFileFromDialog() instead of BrowseDestination(), so no fixed
// extension is passed. Cancelling the dialog leaves the field as it was.
void CreationFormWidget::BuildObjectListForm() {
    texts_[FORM_TEXT_1] = AddFileRow("File to create", "file", [this] {
        if (std::optional<std::string> path =
                ShowSaveDialog({{"C code files", "*.c"}}, ToPath(texts_[FORM_TEXT_1]->text()))) {
            texts_[FORM_TEXT_1]->setText(FromPath(ListFileFromDialog(MakeRelativePath(*path))));
        }
    });
    combos_[FORM_COMBO_TILESET] = AddComboRow("Tileset to use", Combo({}, "tilesetList"));
    FillElementLists();
    std::vector<std::string> models;
    // Keeps the order of Models.models, since both Models.current and the modelChoice read in
    // Run() are positions in that list.
    for (const ParamModel& model : Models.models) {
        models.push_back(model.name);
    }
    model_ = AddComboRow("Model to use", Combo(models, "model"));
    model_->setCurrentIndex(Models.current);
    AddBlockSizeRow("Blocks size");
}

void CreationFormWidget::BuildButtons(bool platformOptions) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Platform& platform = CurrentPlatform();
    int pageKind = OPTIONS_ELEMENT_PAGE | static_cast<int>(kind_);
    // A platform may have no options handler, so the pointer is tested first. The call with
    // OPTIONS_QUERY and no widget only asks whether there is a page for this kind of form; the
    // button appears if the answer is not zero. This is settled once, when the form is built.
    if (platformOptions && platform.onOptions &&
        platform.onOptions(pageKind | OPTIONS_QUERY, nullptr)) {
        auto* options = new QPushButton("Options...");
        options->setObjectName("platformOptions");
        connect(options, &QPushButton::clicked, this,
                [options, pageKind] { ShowPlatformOptions(options, pageKind); });
        buttons->addWidget(options);
    }
    auto* more = new QPushButton("More...");
    more->setObjectName("more");
    auto* ok = new QPushButton("Ok!");
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addWidget(more);
    buttons->addWidget(ok);
    grid_->addLayout(buttons, row_++, 0, 1, 3);
    connect(more, &QPushButton::clicked, this, [this] {
        // The options' "Store mirrored tiles once" is the start of the form's own box.
        const int flipBefore = Settings.convert.flip;
        ShowConversionOptions(this);
        // The box follows the setting only when the dialog changed it. If the setting stays at 1
        // and the user has unticked the box, it stays unticked; if the setting goes from 0 to 1,
        // the box is ticked. The pointer is null on forms other than the tilemap.
        if (mirrorTiles_ && Settings.convert.flip != flipBefore) {
            mirrorTiles_->setChecked(Settings.convert.flip != 0);
        }
    });
    connect(ok, &QPushButton::clicked, this, [this] { Run(); });
}

// Runs while a form is built and again after a successful Run(), so that new palettes and tilesets
// can be chosen at once. The count() tests matter because [] would add a null entry for a list
// this form lacks.
void CreationFormWidget::FillElementLists() {
    if (combos_.count(FORM_COMBO_PALETTE)) {
        Refill(combos_[FORM_COMBO_PALETTE], ElementNamesOfType(TYPE_PALETTE));
    }
    if (combos_.count(FORM_COMBO_TILESET)) {
        Refill(combos_[FORM_COMBO_TILESET], ElementNamesOfType(TYPE_TILESET));
    }
}

// Holds no rules itself: it copies the choices that matter into an ImageForm, lets
// ImageFormState() decide, and applies the answer. The other fields of that form keep their
// defaults, so a rule that depends on another control needs it copied here too, and that control's
// signal connected to this method.
void CreationFormWidget::UpdateFormState() {
    if (kind_ != CreationForm::Tilemap && kind_ != CreationForm::SimpleImage) {
        return;
    }
    ImageForm form;
    form.source = ToPath(texts_[FORM_TEXT_1]->text());
    form.colourMode = colourMode_->currentIndex();
    form.existingPalette = EngineCheckState(checks_[FORM_CHECK_PALETTE]);
    if (checks_.count(FORM_CHECK_TILESET)) {
        form.existingTileset = EngineCheckState(checks_[FORM_CHECK_TILESET]);
        form.options.makeMap = checks_[FORM_CHECK_MAP]->isChecked();
    }
    ImageFormEnables state = ImageFormState(form);
    checks_[FORM_CHECK_PALETTE]->setEnabled(state.existingPaletteBox);
    texts_[FORM_TEXT_5]->setEnabled(state.colours);
    combos_[FORM_COMBO_PALETTE]->setEnabled(state.paletteList);
    texts_[FORM_TEXT_3]->setEnabled(state.paletteDestination);
    if (kind_ == CreationForm::Tilemap) {
        checks_[FORM_CHECK_TILESET]->setEnabled(state.existingTilesetBox);
        combos_[FORM_COMBO_TILESET]->setEnabled(state.tilesetList);
        texts_[FORM_TEXT_2]->setEnabled(state.tilesetDestination);
        texts_[FORM_TEXT_4]->setEnabled(state.mapDestination);
        mapBrowse_->setEnabled(state.mapDestination);
        combos_[FORM_COMBO_MAP]->setEnabled(state.mapOptions);
        combos_[FORM_COMBO_SIZE]->setEnabled(state.mapSize);
    }
}

// ChooseBlockSize() returns true when the choice needs a size typed in. An accepted size is stored
// and shown as item 3, the custom entry; a cancelled one is undone through CancelBlockSize().
void CreationFormWidget::BlockSizeChosen(int index) {
    QComboBox* combo = combos_[FORM_COMBO_TILES];
    if (ChooseBlockSize(*blockSize_, index)) {
        // The third state counts as an existing tileset too. Forms without that box pass false.
        bool existing = checks_.count(FORM_CHECK_TILESET) &&
                        EngineCheckState(checks_[FORM_CHECK_TILESET]) != FORM_UNCHECKED;
        int width = 0, height = 0;
        if (AskTileSize(this, existing, width, height)) {
            StoreCustomBlockSize(*blockSize_, width, height);
            combo->setItemText(3, QString::fromStdString(blockSize_->items[3]));
        } else {
            CancelBlockSize(*blockSize_);
        }
    }
    QSignalBlocker block(combo);
    // The combo is set from blockSize_->selected, not from index, so that after a cancelled dialog
    // it does not go on showing an entry that was not taken.
    combo->setCurrentIndex(blockSize_->selected);
}

void CreationFormWidget::BrowseSource() {
    // The source must exist: an open dialog, so that picking an image never asks whether to
    // replace it. The tilemap form takes several images at once, for one tileset and palette.
    const bool tilemap = kind_ == CreationForm::Tilemap;
    std::vector<std::string> paths;
    const std::string start = ToPath(texts_[FORM_TEXT_1]->text());
    if (tilemap) {
        paths = ShowOpenFilesDialog({SourceImageFilter()}, start, "To save a file");
    } else if (std::optional<std::string> path =
                   ShowOpenDialog({SourceImageFilter()}, start, "To save a file")) {
        paths.push_back(*path);
    }
    if (paths.empty()) {
        return;
    }
    // The paths are made relative before FormSourceOfFiles() turns them into the one text that the
    // source field holds.
    for (std::string& path : paths) {
        path = MakeRelativePath(path);
    }
    ImageForm form;
    SetFormSource(form, FormSourceOfFiles(paths), tilemap);
    texts_[FORM_TEXT_1]->setText(FromPath(form.source));
    // Must follow the source field: setting that field runs its textChanged slot, which writes its
    // own C name and would overwrite this one.
    cName_->setText(FromEngine(form.cName));
    texts_[FORM_TEXT_2]->setText(FromPath(form.targetFile));
    texts_[FORM_TEXT_3]->setText(FromPath(form.paletteFile));
    if (texts_.count(FORM_TEXT_4)) {
        texts_[FORM_TEXT_4]->setText(FromPath(form.mapFile));
    }
}

void CreationFormWidget::BrowseDestination(QLineEdit* edit, const std::string& extension) {
    if (std::optional<std::string> path =
            ShowSaveDialog({{"C code files", "*.c"}}, ToPath(edit->text()))) {
        edit->setText(FromPath(EnsureExtension(MakeRelativePath(*path), extension)));
    }
}

// Reads the controls into a new struct and returns whether the elements were created. On failure
// the fields keep their contents, so the user can correct them and try again. List choices are
// passed as indexes, and an empty list gives -1.
bool CreationFormWidget::Run() {
    if (running_ || !grid_) {
        return false;  // a second "Ok!" while the first one converts, or a form without controls
    }
    // Disabling the widget stops clicks and keys, but not a direct call from a script or
    // RunCreationForm(); the flag turns those away. Both have to be reset on every way out, so a
    // return added inside the switch would leave the form locked.
    running_ = true;
    setEnabled(false);
    auto text = [this](int32_t id) { return ToPath(texts_[id]->text()); };
    // Must come before the switch, where blockSize_ is copied whole into the form.
    if (combos_.count(FORM_COMBO_TILES)) {
        blockSize_->selected = combos_[FORM_COMBO_TILES]->currentIndex();
    }
    bool created = false;
    switch (kind_) {
        case CreationForm::Tilemap:
        case CreationForm::SimpleImage: {
            ImageForm form;
            form.source = text(FORM_TEXT_1);
            form.targetFile = text(FORM_TEXT_2);
            form.paletteFile = text(FORM_TEXT_3);
            form.colourMode = colourMode_->currentIndex();
            form.colours = ToEngine(texts_[FORM_TEXT_5]->text());
            form.existingPalette = EngineCheckState(checks_[FORM_CHECK_PALETTE]);
            form.paletteChoice = combos_[FORM_COMBO_PALETTE]->currentIndex();
            form.blockSize = *blockSize_;
            form.cName = ToEngine(cName_->text());
            ReadOutputRow(form);
            if (kind_ == CreationForm::Tilemap) {
                form.mapFile = text(FORM_TEXT_4);
                form.mapType = combos_[FORM_COMBO_MAP]->currentIndex();
                form.existingTileset = EngineCheckState(checks_[FORM_CHECK_TILESET]);
                form.tilesetChoice = combos_[FORM_COMBO_TILESET]->currentIndex();
                form.options.makeMap = checks_[FORM_CHECK_MAP]->isChecked();
                form.options.optimizeTiles = checks_[FORM_CHECK_OPTIMIZE]->isChecked();
                form.options.mirrorTiles = mirrorTiles_->isChecked();
                form.options.shareBankTiles = shareBankTiles_->isChecked();
                form.mapSize = combos_[FORM_COMBO_SIZE]->currentIndex();
                created = RunTilemapForm(form);
            } else {
                created = RunSimpleImageForm(form);
            }
            break;
        }
        case CreationForm::GiantMap: {
            GiantMapForm form;
            form.file = text(FORM_TEXT_1);
            form.widthText = text(FORM_TEXT_2);
            form.heightText = text(FORM_TEXT_3);
            form.mapType = combos_[FORM_COMBO_MAP]->currentIndex();
            form.tilesetChoice = combos_[FORM_COMBO_TILESET]->currentIndex();
            form.paletteChoice = combos_[FORM_COMBO_PALETTE]->currentIndex();
            form.blockSize = *blockSize_;
            created = RunGiantMapForm(form);
            break;
        }
        default: {
            ObjectListForm form;
            form.file = text(FORM_TEXT_1);
            form.tilesetChoice = combos_[FORM_COMBO_TILESET]->currentIndex();
            form.modelChoice = model_->currentIndex();
            form.blockSize = *blockSize_;
            created = RunObjectListForm(form);
            break;
        }
    }
    setEnabled(true);
    running_ = false;
    // Comes after the form is enabled again and running_ is cleared, so a slot of elementsCreated
    // finds it ready for use. The lists are refilled first and thus already contain the new
    // elements.
    if (created) {
        FillElementLists();
        UpdateFormState();
        emit elementsCreated();
    }
    return created;
}

// A line edit passes Enter on to its parent, so the key works from the text fields too. Accepting
// the event keeps it from a parent dialog, which would answer Enter by pressing its default
// button.
void CreationFormWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Run();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The lambdas capture nothing and go through scriptForm at each call, so a newer form takes over
// by replacing the pointer, and a destroyed one reads as null. Ids that the form does not have are
// ignored.
void CreationFormWidget::InstallScriptHooks() {
    scriptForm = this;
    ScriptControls.setText = [](int32_t id, const std::string& text) {
        if (scriptForm && scriptForm->texts_.count(id)) {
            scriptForm->texts_[id]->setText(FromEngine(text));
        }
    };
    ScriptControls.setCheck = [](int32_t id, int32_t state) {
        if (scriptForm && scriptForm->checks_.count(id)) {
            SetEngineCheckState(scriptForm->checks_[id], state);
            // Setting a box in code emits no clicked signal, so the enabled controls have to be
            // refreshed here.
            scriptForm->UpdateFormState();
        }
    };
    // Returns false only when the form has the list but no item matches the text, ignoring case.
    // The first match wins.
    ScriptControls.selectCombo = [](int32_t id, const std::string& text) {
        if (!scriptForm || !scriptForm->combos_.count(id)) {
            return true;  // a list this form does not have: nothing to do
        }
        QComboBox* combo = scriptForm->combos_[id];
        QString wanted = FromEngine(text);
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
                combo->setCurrentIndex(i);
                if (id == FORM_COMBO_TILES) {
                    // Does what the activated signal does for a user's choice; for the custom
                    // entry this opens the size dialog in the middle of the script statement.
                    scriptForm->BlockSizeChosen(i);
                }
                scriptForm->UpdateFormState();
                return true;
            }
        }
        return false;
    };
    // The result of Run() is dropped, so the script does not learn from this call whether anything
    // was created.
    ConfirmCreationForm = [] {
        if (scriptForm) {
            scriptForm->Run();
        }
    };
}

// The parent owns the new widget; with a null parent the caller has to delete it.
QWidget* ShowCreationForm(CreationForm kind, QWidget* parent) {
    return new CreationFormWidget(kind, parent);
}

// Gives false for a null pointer and for a widget of another class, since qobject_cast returns
// null for both.
bool RunCreationForm(QWidget* form) {
    auto* creation = qobject_cast<CreationFormWidget*>(form);
    return creation && creation->Run();
}
