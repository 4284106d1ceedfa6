// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/editor_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/editor_input.h"
#include "editor/editor_options.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "gui/dialogs/colour_swatch.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/dialog_parts.h"
#include "gui/editor/plane_properties_dialog.h"
#include "gui/engine_text.h"

namespace {
// Edits a copy of the editor's options in tabbed pages and hands it back through
// ApplyEditorOptions on OK. The Shortcuts page is the exception: its choices act on the editor at
// once, and Cancel does not take them back.
class EditorOptionsDialog : public QDialog {
  public:
    explicit EditorOptionsDialog(QWidget* parent) : QDialog(parent), values_(EditorOptionsOf()) {
        setObjectName("editorOptionsDialog");
        setWindowTitle("Options");
        // The handler reads controls that do not exist yet at this point. That works because it
        // runs only on an OK click, after the page builders below have set the control pointers.
        QTabWidget* tabs = AddPages(this, [this] {
            ApplyEditorOptions(Values());
            accept();
        });
        tabs->addTab(ShortcutsPage(), "Shortcuts");
        tabs->addTab(PlanesPage(), "Planes");
        tabs->addTab(ViewPage(), "View");
        tabs->addTab(SpecimenPage(), "Specimen");
    }

  private:
    // Lists the open planes in index order, so a row number is the plane number given to
    // SetActivePlane.
    QWidget* ShortcutsPage() {
        QWidget* page = NamedPage("shortcutsPage");
        auto* planes = new QListWidget;
        planes->setObjectName("currentMap");
        const MapEditor& editor = CurrentEditor();
        for (int plane = 0; plane < editor.planeCount; ++plane) {
            planes->addItem(FromEngine(PlaneShortName(plane)));
        }
        // Selected before currentRowChanged is connected, so showing the present plane does not
        // set it again and lay out the editor while the dialog is being built.
        planes->setCurrentRow(editor.activePlane);
        auto* properties = NamedButton("Properties of active plane", "activeProperties");
        auto* blocks = NamedButton("Blocks format", "blocksFormat");
        auto* current = new QGroupBox("Current map");
        auto* currentLayout = new QVBoxLayout(current);
        currentLayout->addWidget(planes);
        currentLayout->addWidget(properties);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(current, 1);
        layout->addWidget(blocks, 0, Qt::AlignLeft);
        connect(planes, &QListWidget::currentRowChanged, this, [](int plane) {
            SetActivePlane(plane);
            LayoutEditor();
        });
        // The active plane is read when the handler runs, not when the page is built. A double
        // click has already made its row current, and so its plane active, by the time the
        // properties open.
        const auto openProperties = [this] {
            ShowPlaneProperties(CurrentEditor().activePlane, this);
        };
        connect(planes, &QListWidget::itemDoubleClicked, this, openProperties);
        connect(properties, &QPushButton::clicked, this, openProperties);
        // Leaves the dialog with its own result code and without the OK handler, so edits made on
        // the other pages are dropped.
        connect(blocks, &QPushButton::clicked, this, [this] { done(kBlocksFormatResult); });
        return page;
    }

    // Fills the controls from values_ and keeps pointers to them in members, from which Values()
    // reads them back. The opacity and transparency figures stay text throughout; this dialog does
    // not parse them.
    QWidget* PlanesPage() {
        QWidget* page = NamedPage("planesPage");
        const PlanesPageValues& planes = values_.planes;
        grid_ = NamedCheck("Display tile grid", planes.grid, "grid");
        colour_ = new ColourSwatch("Grid color");
        colour_->setObjectName("gridColor");
        colour_->setColour(planes.gridColour);
        colour_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        gridAlpha_ = NamedEdit(planes.gridAlpha, "gridOpacity");
        foreground_ = NamedEdit(planes.foreground, "foreground");
        backgrounds_ = NamedEdit(planes.backgrounds, "backgrounds");
        hexa_ = NamedEdit(planes.hexa, "hexaPlanes");
        auto* grid = new QGroupBox("Grid");
        auto* gridForm = new QFormLayout(grid);
        gridForm->addRow(grid_);
        gridForm->addRow("Color", colour_);
        gridForm->addRow("Opacity", gridAlpha_);
        auto* alpha = new QGroupBox("Transparency");
        auto* alphaForm = new QFormLayout(alpha);
        alphaForm->addRow("Foreground", foreground_);
        alphaForm->addRow("Backgrounds", backgrounds_);
        alphaForm->addRow("Hexa planes", hexa_);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(grid);
        layout->addWidget(alpha);
        layout->addStretch(1);
        return page;
    }

    QWidget* ViewPage() {
        QWidget* page = NamedPage("viewPage");
        zoom_ = NamedEdit(values_.zoom, "zoom");
        bilinear_ = NamedCheck("Bilinear zoom", values_.bilinear, "bilinear");
        auto* form = new QFormLayout(page);
        form->addRow("Screen zoom:", zoom_);
        form->addRow(bilinear_);
        return page;
    }

    // Add and Delete change only values_.specimen, the working copy, and then redraw the list from
    // it. The engine gets the result on OK, and Cancel discards it.
    QWidget* SpecimenPage() {
        QWidget* page = NamedPage("specimenPage");
        QLabel* note = NoteLabel(
            "You can compose the specimen map with one or more planes currently opened in the "
            "editor. Their properties should be identical.");
        specimen_ = new QListWidget;
        specimen_->setObjectName("specimenPlanes");
        auto* remove = NamedButton("Delete", "specimenDelete");
        choice_ = new QComboBox;
        choice_->setObjectName("specimenChoice");
        choice_->setPlaceholderText("(please select a background)");
        // Planes are added from 0 upwards, so the index in the combo box is the plane number that
        // the Add button passes on.
        for (int plane = 0; plane < CurrentEditor().planeCount; ++plane) {
            choice_->addItem(FromEngine(SpecimenChoiceLine(plane)));
        }
        // With no item current the placeholder text is shown, and clicking Add before choosing
        // passes -1 to AddSpecimenChoice.
        choice_->setCurrentIndex(-1);
        auto* add = NamedButton("Add", "specimenAdd");
        auto* used = new QGroupBox("Planes used for the specimen");
        auto* usedLayout = new QVBoxLayout(used);
        usedLayout->addWidget(specimen_);
        usedLayout->addWidget(remove, 0, Qt::AlignRight);
        auto* adding = new QGroupBox("Select a plane to add");
        auto* addingLayout = new QHBoxLayout(adding);
        addingLayout->addWidget(choice_, 1);
        addingLayout->addWidget(add);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(note);
        layout->addWidget(used, 1);
        layout->addWidget(adding);
        FillSpecimen();
        connect(remove, &QPushButton::clicked, this, [this] {
            const int row = specimen_->currentRow();
            // The row is -1 when nothing is selected. Rows match positions in the vector: with
            // planes 2, 0, 1 listed, deleting row 1 leaves 2, 1.
            if (row >= 0 && size_t(row) < values_.specimen.size()) {
                values_.specimen.erase(values_.specimen.begin() + row);
                FillSpecimen();
            }
        });
        connect(add, &QPushButton::clicked, this, [this] {
            // The list is redrawn only when the choice was taken; otherwise it keeps its
            // selection.
            if (AddSpecimenChoice(values_.specimen, choice_->currentIndex())) {
                FillSpecimen();
            }
        });
        return page;
    }

    // Rebuilds every line from values_.specimen, which keeps list rows and vector positions the
    // same. Clearing the list also drops the current row.
    void FillSpecimen() {
        specimen_->clear();
        for (int plane : values_.specimen) {
            specimen_->addItem(FromEngine(SpecimenChoiceLine(plane)));
        }
    }

    // Starts from the copy taken at construction and overwrites what has a control, so the
    // specimen list carries over as edited. Needs the Planes and View pages to have been built.
    EditorOptionsValues Values() const {
        EditorOptionsValues values = values_;  // the specimen list is the page's working copy
        // The braces fill PlanesPageValues by position, so this order must follow the order of its
        // fields. Swapping two of the text values would still compile and store them in the wrong
        // settings.
        values.planes = {grid_->isChecked(),
                         colour_->colour(),
                         ToEngine(gridAlpha_->text()),
                         ToEngine(foreground_->text()),
                         ToEngine(backgrounds_->text()),
                         ToEngine(hexa_->text())};
        values.zoom = ToEngine(zoom_->text());
        values.bilinear = bilinear_->isChecked();
        return values;
    }

    // Taken from EditorOptionsOf() when the dialog is created. Of its contents only the specimen
    // list changes while the dialog is open; other edits stay in the controls until Values()
    // collects them.
    EditorOptionsValues values_;
    // Left unset until the page builders run in the constructor. Qt's parent chain owns the
    // controls, so nothing here deletes them.
    QCheckBox *grid_, *bilinear_;
    ColourSwatch* colour_;
    QLineEdit *gridAlpha_, *foreground_, *backgrounds_, *hexa_, *zoom_;
    QListWidget* specimen_;
    QComboBox* choice_;
};
}  // namespace

int ShowEditorOptions(QWidget* parent) {
    EditorOptionsDialog dialog(parent);
    const int result = dialog.exec();
    // The blocks format code passes through unchanged so that the caller can act on it; otherwise
    // accepted becomes 1 and anything else 2.
    return result == kBlocksFormatResult ? result : result == QDialog::Accepted ? 1 : 2;
}

// The blocks format step starts after ShowEditorOptions has returned and its dialog is destroyed,
// so the two are never open together.
void RunEditorOptions(QWidget* parent) {
    if (ShowEditorOptions(parent) == kBlocksFormatResult) {
        RunBlocksFormatDialog(parent);
    }
}

// Works on the active plane. RunBlocksFormat gets the size question as a callback, which keeps the
// widget out of the engine. Passing false to AskTileSize leaves out the extra question about a
// size larger than the current one. The editor is laid out again only when RunBlocksFormat returns
// true.
void RunBlocksFormatDialog(QWidget* parent) {
    if (RunBlocksFormat(CurrentEditor().activePlane, [parent](int& width, int& height) {
            return AskTileSize(parent, false, width, height);
        })) {
        LayoutEditor();
    }
}
