// A button that shows a colour and opens the desktop's colour chooser on it: the transparent
// colour of the conversion page, the editor's grid colour.
#pragma once

#include <QPushButton>

#include "base/settings.h"

class ColourSwatch : public QPushButton {
    Q_OBJECT
  public:
    ColourSwatch(const QString& chooserTitle, QWidget* parent = nullptr);
    Rgb8 colour() const { return colour_; }
    void setColour(Rgb8 colour);

  signals:
    // The person chose another colour in the chooser.
    void colourChosen(Rgb8 colour);

  private:
    QString chooserTitle_;
    Rgb8 colour_;
};
