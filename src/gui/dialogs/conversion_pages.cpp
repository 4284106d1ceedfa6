/*
 * Builds the two pages of conversion options and the dialog that shows them. Each page widget
 * opens its own page_ value when it is built, and its controls are filled from that value by
 * ShowPage. Moved sliders and edited texts are copied into page_, an engine function works out the
 * matching fields, and the controls concerned are refreshed. Ok gathers what the controls hold and
 * hands it to the engine, while Cancel leaves that call out. ConversionPages keeps both pages
 * alive in a stack, so switching between them loses no input.
 */
#include "gui/dialogs/conversion_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "gui/dialogs/colour_swatch.h"
#include "gui/engine_text.h"

namespace {
// The slider has no parent yet; the layout it is added to gives it one, which then deletes it. The
// same holds for the other controls made by these helpers.
QSlider* Slider(int low, int high) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(low, high);
    return slider;
}

QLineEdit* SmallEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaximumWidth(70);
    return edit;
}

// Sets a slider without its valueChanged signal. With the signal, a refresh would call the handler
// that started it, while some controls still hold their old values. The blocker restores the
// earlier state when it goes out of scope.
void SetQuietly(QSlider* slider, int value) {
    QSignalBlocker block(slider);
    slider->setValue(value);
}

// setText also moves the cursor to the end and drops the selection, so this is not for an edit in
// which someone is typing.
void SetQuietly(QLineEdit* edit, const std::string& text) {
    QSignalBlocker block(edit);
    edit->setText(QString::fromStdString(text));
}

QCheckBox* Box(const char* label, const char* name) {
    auto* box = new QCheckBox(label);
    box->setObjectName(name);
    return box;
}
}  // namespace

// page_ is opened in the initialiser list because the range of the gamma slider is taken from it
// in the body.
ConversionPageWidget::ConversionPageWidget(QWidget* parent)
    : QWidget(parent), page_(OpenConversionPage()) {
    setObjectName("conversionPage");
    auto* grid = new QGridLayout(this);
    swatch_ = new ColourSwatch("Transparent colour");
    swatch_->setObjectName("maskColour");
    gamma_ = Slider(0, page_.gammaMax);
    add_ = Slider(-255, 255);
    white_ = Slider(-255, 255);
    shades_ = Slider(2, 256);
    gamma_->setObjectName("gammaSlider");
    add_->setObjectName("additionSlider");
    white_->setObjectName("towardsWhiteSlider");
    shades_->setObjectName("shadesSlider");
    gammaText_ = SmallEdit("gamma");
    addText_ = SmallEdit("addition");
    whiteText_ = SmallEdit("towardsWhite");
    shadesText_ = SmallEdit("shades");
    method_ = new QComboBox;
    method_->setObjectName("method");
    // The position of an item is what page_.method stores, so the items must stay in the order the
    // engine gives them. The dither list below works the same way.
    for (const std::string& choice : ConversionMethodChoices()) {
        method_->addItem(FromEngine(choice));
    }
    dither_ = new QComboBox;
    dither_->setObjectName("dither");
    dither_->setToolTip(
        "How pixels are mapped onto the palette once it is built (convert.dither, dither=): "
        "not dithered, or dithered for every method but Dithered.");
    for (const std::string& choice : DitherChoices()) {
        dither_->addItem(FromEngine(choice));
    }
    auto* defaults = new QPushButton("Defaults");
    defaults->setObjectName("defaults");
    auto* advanced = new QPushButton("Advanced >>");
    advanced->setObjectName("advanced");

    // row moves on with the last widget of each line. The colour is on row 0, the four sliders on
    // rows 1 to 4, the lists on 5 and 6 and the buttons on 7.
    int row = 0;
    grid->addWidget(new QLabel("Transparent colour:"), row, 0);
    grid->addWidget(swatch_, row++, 1, Qt::AlignLeft);
    const std::pair<const char*, std::pair<QSlider*, QLineEdit*>> rows[] = {
        {"Gamma correction:", {gamma_, gammaText_}},
        {"Addition (white):", {add_, addText_}},
        {"Towards white:", {white_, whiteText_}},
        {"Color shades:", {shades_, shadesText_}},
    };
    for (const auto& [label, controls] : rows) {
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(controls.first, row, 1);
        grid->addWidget(controls.second, row++, 2);
        // One handler serves all four sliders, since it reads every one of them; the edits share
        // theirs in the same way.
        connect(controls.first, &QSlider::valueChanged, this, [this] { SlidersMoved(); });
        // textEdited comes from the person's typing and not from setText, so refreshing the texts
        // does not start this handler.
        connect(controls.second, &QLineEdit::textEdited, this, [this] { EditsChanged(); });
    }
    grid->addWidget(new QLabel("Convert method:"), row, 0);
    grid->addWidget(method_, row++, 1, 1, 2);
    grid->addWidget(new QLabel("Dithering:"), row, 0);
    grid->addWidget(dither_, row++, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(defaults);
    buttons->addWidget(advanced);
    grid->addLayout(buttons, row++, 0, 1, 3);
    // By now row is 8, one past the buttons. That empty row takes the spare height and keeps the
    // controls together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // The swatch already shows the new colour and no other control depends on it here, so storing
    // it is enough.
    connect(swatch_, &ColourSwatch::colourChosen, this,
            [this](Rgb8 colour) { page_.maskColour = colour; });
    // The two lists are copied into page_ first because they have no handler that does so.
    // Otherwise ShowPage would put back an earlier choice wherever the defaults leave these fields
    // as they are.
    connect(defaults, &QPushButton::clicked, this, [this] {
        page_.method = method_->currentIndex();
        page_.dither = dither_->currentIndex();
        ConversionPageDefaults(page_);
        ShowPage();
    });
    // The page only passes the request on; ConversionPages, which owns the stack, does the
    // switching.
    connect(advanced, &QPushButton::clicked, this, &ConversionPageWidget::advancedRequested);
    ShowPage();
}

void ConversionPageWidget::ShowPage() {
    swatch_->setColour(page_.maskColour);
    // The maximum goes before the value, because a slider cuts a value to its range: 150 set while
    // the maximum is still 100 would stay at 100.
    gamma_->setMaximum(page_.gammaMax);
    SetQuietly(gamma_, page_.gammaSlider);
    SetQuietly(add_, page_.addSlider);
    SetQuietly(white_, page_.whiteSlider);
    SetQuietly(shades_, page_.shadesSlider);
    SetQuietly(gammaText_, page_.gammaText);
    SetQuietly(addText_, page_.addText);
    SetQuietly(whiteText_, page_.whiteText);
    SetQuietly(shadesText_, page_.shadesText);
    method_->setCurrentIndex(page_.method);
    dither_->setCurrentIndex(page_.dither);
}

// The sliders lead here: their positions go into page_, the engine function brings the rest of the
// page into line, and ShowPage writes the result to the controls.
void ConversionPageWidget::SlidersMoved() {
    page_.gammaSlider = gamma_->value();
    page_.addSlider = add_->value();
    page_.whiteSlider = white_->value();
    page_.shadesSlider = shades_->value();
    ConversionSlidersMoved(page_);
    ShowPage();
}

// The texts lead here, the reverse of SlidersMoved. Only the sliders are refreshed, not the whole
// page: writing the edits back would move the cursor and could rewrite a number that is half
// typed, such as "1.".
void ConversionPageWidget::EditsChanged() {
    page_.gammaText = gammaText_->text().toStdString();
    page_.addText = addText_->text().toStdString();
    page_.whiteText = whiteText_->text().toStdString();
    page_.shadesText = shadesText_->text().toStdString();
    ConversionEditsChanged(page_);
    gamma_->setMaximum(page_.gammaMax);
    SetQuietly(gamma_, page_.gammaSlider);
    SetQuietly(add_, page_.addSlider);
    SetQuietly(white_, page_.whiteSlider);
    SetQuietly(shades_, page_.shadesSlider);
}

// Takes the texts and the two lists from the controls. The slider positions and the colour are not
// read, as their handlers have already stored them in page_. The caller gets a copy.
ConversionPage ConversionPageWidget::Values() {
    page_.gammaText = gammaText_->text().toStdString();
    page_.addText = addText_->text().toStdString();
    page_.whiteText = whiteText_->text().toStdString();
    page_.shadesText = shadesText_->text().toStdString();
    page_.method = method_->currentIndex();
    page_.dither = dither_->currentIndex();
    return page_;
}

void ConversionPageWidget::Ok() {
    ConversionPageOk(Values());
}

AdvancedPageWidget::AdvancedPageWidget(QWidget* parent)
    : QWidget(parent), page_(OpenAdvancedConversionPage()) {
    setObjectName("advancedPage");
    auto* layout = new QVBoxLayout(this);
    shadesBefore_ = Box("Apply shade effect before the others", "shadesBefore");
    truncate_ = Box("Trunk values to integer (color effects)", "truncate");
    // The person cannot change this box, but its value still makes the round trip: ShowPage sets
    // it from page_ and Collect reads the same state back.
    truncate_->setEnabled(false);
    useMaxColors_ = Box("Always fill palettes", "useMaxColors");
    useMaxColors_->setToolTip(
        "For example, if the conversion producs 10 colors and you work with 16 color palettes, "
        "the next 6 colors will be added in order to fill the palette.");
    emulGba_ = Box("GBA bits emulation (global)", "emulGBA");
    firstTile_ = Box("First tile is always transparent", "firstTileEmpty");
    mirrorTiles_ = Box("Store mirrored tiles once (16-bit maps)", "mirrorTiles");
    mirrorTiles_->setToolTip(
        "A tile that is another tile mirrored horizontally, vertically or both is not stored "
        "again: its map entries carry the mirror bits (convert.flip, +flip).");
    // The order of this list is the order of the boxes on the page.
    for (QCheckBox* box :
         {shadesBefore_, truncate_, useMaxColors_, emulGba_, firstTile_, mirrorTiles_}) {
        layout->addWidget(box);
    }
    precision_ = SmallEdit("maxPrecision");
    precision_->setToolTip(
        "You can reduce this value to accelerate conversions or increase it if you cannot convert "
        "your bitmap because it contains too much colors.");
    auto* precisionRow = new QHBoxLayout;
    precisionRow->addWidget(new QLabel("Maximal precision:"));
    precisionRow->addWidget(precision_);
    precisionRow->addStretch(1);
    layout->addLayout(precisionRow);

    auto* group = new QGroupBox("Conversion by palettes");
    auto* groupLayout = new QGridLayout(group);
    colorization_ = Slider(0, page_.colorizationMax);
    colorization_->setObjectName("colorization");
    colorizationText_ = SmallEdit("colorizationText");
    fast_ = Box("Speed optimization", "fastPalReduction");
    post_ = Box("Post-processing", "palReducPost");
    groupLayout->addWidget(new QLabel("Colorization:"), 0, 0);
    groupLayout->addWidget(colorization_, 0, 1);
    groupLayout->addWidget(colorizationText_, 0, 2);
    groupLayout->addWidget(fast_, 1, 0, 1, 3);
    groupLayout->addWidget(post_, 2, 0, 1, 3);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* infos = new QPushButton("Infos");
    infos->setObjectName("infos");
    auto* defaults = new QPushButton("Defaults");
    defaults->setObjectName("defaults");
    auto* back = new QPushButton("Advanced <<");
    back->setObjectName("back");
    buttons->addWidget(infos);
    buttons->addStretch(1);
    buttons->addWidget(defaults);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // Only the text is refreshed. The check boxes are stored in page_ by Collect alone, so a full
    // ShowPage here would undo boxes ticked since then.
    connect(colorization_, &QSlider::valueChanged, this, [this](int value) {
        page_.colorization = value;
        ColorizationSliderMoved(page_);
        SetQuietly(colorizationText_, page_.colorizationText);
    });
    // editingFinished comes with Enter or when the edit loses the focus, so a half-typed number is
    // not interpreted. The maximum is updated before the value, as the engine may have changed
    // both.
    connect(colorizationText_, &QLineEdit::editingFinished, this, [this] {
        page_.colorizationText = colorizationText_->text().toStdString();
        ColorizationEditLeft(page_);
        colorization_->setMaximum(page_.colorizationMax);
        SetQuietly(colorization_, page_.colorization);
    });
    connect(infos, &QPushButton::clicked, this, [] { ShowColorizationInfos(); });
    // Collect comes first so that any field the defaults leave alone keeps what the person has
    // set; ShowPage then writes all of page_ to the controls.
    connect(defaults, &QPushButton::clicked, this, [this] {
        Collect();
        AdvancedConversionDefaults(page_);
        ShowPage();
    });
    connect(back, &QPushButton::clicked, this, &AdvancedPageWidget::backRequested);
    ShowPage();
}

// The check boxes have no handlers connected, so they can be set without blocking signals. The
// slider and the edits are set quietly.
void AdvancedPageWidget::ShowPage() {
    shadesBefore_->setChecked(page_.shadesBefore);
    truncate_->setChecked(page_.truncate);
    useMaxColors_->setChecked(page_.useMaxColors);
    emulGba_->setChecked(page_.emulGBA);
    firstTile_->setChecked(page_.firstTileEmpty);
    mirrorTiles_->setChecked(page_.mirrorTiles);
    fast_->setChecked(page_.fastPalReduction);
    post_->setChecked(page_.palReducPost);
    SetQuietly(precision_, page_.maxPrecision);
    colorization_->setMaximum(page_.colorizationMax);
    SetQuietly(colorization_, page_.colorization);
    SetQuietly(colorizationText_, page_.colorizationText);
}

// The slider is not read, since its handler stores every move. The text is read because it may
// have been changed without editingFinished having come yet.
void AdvancedPageWidget::Collect() {
    page_.shadesBefore = shadesBefore_->isChecked();
    page_.truncate = truncate_->isChecked();
    page_.useMaxColors = useMaxColors_->isChecked();
    page_.emulGBA = emulGba_->isChecked();
    page_.firstTileEmpty = firstTile_->isChecked();
    page_.mirrorTiles = mirrorTiles_->isChecked();
    page_.fastPalReduction = fast_->isChecked();
    page_.palReducPost = post_->isChecked();
    page_.maxPrecision = precision_->text().toStdString();
    page_.colorizationText = colorizationText_->text().toStdString();
}

AdvancedConversionPage AdvancedPageWidget::Values() {
    Collect();
    return page_;
}

void AdvancedPageWidget::Ok() {
    AdvancedConversionOk(Values());
}

// Both pages are built at once, so each has its values before it is first shown. The stack takes
// ownership of the pages it is given.
ConversionPages::ConversionPages(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    // The surrounding layout has its own margins; a second set here would indent the pages twice.
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget;
    stack_->setObjectName("conversionStack");
    first_ = new ConversionPageWidget;
    advanced_ = new AdvancedPageWidget;
    stack_->addWidget(first_);
    stack_->addWidget(advanced_);
    layout->addWidget(stack_);
    connect(first_, &ConversionPageWidget::advancedRequested, this,
            [this] { stack_->setCurrentWidget(advanced_); });
    connect(advanced_, &AdvancedPageWidget::backRequested, this,
            [this] { stack_->setCurrentWidget(first_); });
}

// Both pages are handed over, even if the advanced one was never shown; it then passes on the
// values it was opened with.
void ConversionPages::Ok() {
    first_->Ok();
    advanced_->Ok();
}

// Returns 1 when the options were accepted and 2 otherwise. The dialog lives on the stack and
// deletes its pages and buttons when the function ends.
int ShowConversionOptions(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("conversionOptions");
    dialog.setWindowTitle("Conversion options");
    auto* layout = new QVBoxLayout(&dialog);
    auto* pages = new ConversionPages;
    layout->addWidget(pages);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // The values are handed over while the dialog is still open, before done ends exec. Capturing
    // by reference works because exec returns before these locals go away.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        pages->Ok();
        dialog.done(1);
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&dialog] { dialog.done(2); });
    // Escape and the close box end the dialog with Qt's own code 0 and not with 2, so everything
    // but 1 is turned into 2.
    return dialog.exec() == 1 ? 1 : 2;
}
