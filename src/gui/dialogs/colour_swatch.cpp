/*
 * Keeps one colour both as a value and as a painted button icon, and lets the person replace it
 * through Qt's modal colour dialog.
 */
#include "gui/dialogs/colour_swatch.h"

#include <QColorDialog>
#include <QPixmap>

ColourSwatch::ColourSwatch(const QString& chooserTitle, QWidget* parent)
    : QPushButton(parent), chooserTitle_(chooserTitle) {
    setMinimumWidth(60);
    setColour(colour_);
    connect(this, &QPushButton::clicked, this, [this] {
        QColor chosen = QColorDialog::getColor(QColor(colour_.red, colour_.green, colour_.blue),
                                               this, chooserTitle_);
        // A cancelled chooser returns an invalid QColor: the colour stays and no signal goes out.
        // setColour does not emit colourChosen, so an owner can call it without an echo.
        if (chosen.isValid()) {
            setColour(Rgb8{static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                           static_cast<uint8_t>(chosen.blue())});
            emit colourChosen(colour_);
        }
    });
}

void ColourSwatch::setColour(Rgb8 colour) {
    colour_ = colour;
    QPixmap sample(40, 14);
    sample.fill(QColor(colour.red, colour.green, colour.blue));
    setIcon(sample);
    setIconSize(sample.size());
}
