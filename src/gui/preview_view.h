// The preview of the selected element: a 256 x 256 window onto the picture in PreviewBitmap with
// its scroll bars (line 32, page 192 pixels), the pixel information under the cursor and the
// block under the cursor magnified to 64 x 64. In a larger main window the same 256 x 256
// pixels are shown 2, 3... times larger (whole factors, by nearest pixel, so pixel art stays
// sharp). Palettes are shown 16 times larger, each colour a
// 16 x 16 square; every enlargement is by nearest pixel, also on high-DPI screens.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QScrollBar;

#include "preview/element_preview.h"

struct ShownPicture {
    int kind = PREVIEW_NONE;    // PREVIEW_* of the engine's element pictures
    int width = 0, height = 0;  // the picture's size in the window (palettes: 16 times)
    int tileCount = 0;          // tilesets: cells past it get no number
    int tileWidth = 8, tileHeight = 8;
    int paletteWidth = 16;  // palettes: colours per row
};

class PreviewCanvas;
class MagnifiedBlock;

class PreviewView : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewView(QWidget* parent = nullptr);

    // Shows PreviewBitmap as a picture of that kind (copied now); kind PREVIEW_NONE clears it.
    void Show(const ShownPicture& picture, uint32_t background);
    void Clear();

    // The picture as shown (palettes already enlarged), for tests and screenshots.
    const QImage& Picture() const;
    QPoint ScrollOffset() const;
    QScrollBar* HorizontalBar() const { return horizontal_; }
    QScrollBar* VerticalBar() const { return vertical_; }
    QString InfoText() const;
    QImage Magnified() const;

    // The information for the point (x, y) of the window, as a mouse move gives it.
    void PointAt(int x, int y);

    // The largest whole zoom at which the view (window, scroll bars, side column) fits in
    // `available`; 1 at least.
    int ZoomFor(QSize available);
    void SetZoom(int zoom);
    int Zoom() const;

  private:
    PreviewCanvas* canvas_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QLabel* firstLine_;
    QLabel* secondLine_;
    MagnifiedBlock* magnified_;
    ShownPicture shown_;
    uint32_t background_ = 0;
    QImage source_;  // PreviewBitmap as read, 1:1
};
