// The conversion options pages as widgets: the first page (mask colour, colour effects, shades,
// method) and the advanced page it swaps with. Their hosts (the creation forms' "More..." and
// the options dialog's "Conversion" tab) show one at a time and call Ok() on OK.
#pragma once

#include <QWidget>

#include "convert/conversion_options.h"

class ColourSwatch;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;

class ConversionPageWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ConversionPageWidget(QWidget* parent = nullptr);
    // The page's values as shown; Ok() stores them.
    ConversionPage Values();
    void Ok();

  signals:
    void advancedRequested();  // "Advanced >>"

  private:
    void ShowPage();
    void SlidersMoved();
    void EditsChanged();

    ConversionPage page_;
    ColourSwatch* swatch_;
    QSlider *gamma_, *add_, *white_, *shades_;
    QLineEdit *gammaText_, *addText_, *whiteText_, *shadesText_;
    QComboBox* method_;
    QComboBox* dither_;
};

class AdvancedPageWidget : public QWidget {
    Q_OBJECT
  public:
    explicit AdvancedPageWidget(QWidget* parent = nullptr);
    AdvancedConversionPage Values();
    void Ok();

  signals:
    void backRequested();  // "Advanced <<"

  private:
    void ShowPage();
    void Collect();

    AdvancedConversionPage page_;
    QCheckBox *shadesBefore_, *truncate_, *useMaxColors_, *emulGba_, *firstTile_, *mirrorTiles_,
        *fast_, *post_;
    QLineEdit* precision_;
    QSlider* colorization_;
    QLineEdit* colorizationText_;
};

// Both pages in one stack, swapped by their "Advanced" buttons.
class ConversionPages : public QWidget {
    Q_OBJECT
  public:
    explicit ConversionPages(QWidget* parent = nullptr);
    void Ok();
    ConversionPageWidget* first() const { return first_; }
    AdvancedPageWidget* advanced() const { return advanced_; }
    QStackedWidget* stack() const { return stack_; }

  private:
    QStackedWidget* stack_;
    ConversionPageWidget* first_;
    AdvancedPageWidget* advanced_;
};

// The creation forms' "More...": the pages in a dialog with OK and Cancel. 1 after OK.
int ShowConversionOptions(QWidget* parent);
