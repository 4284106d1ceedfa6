/*
 * Copies the shared PreviewBitmap into a QImage and paints a scrollable cut of it, together with
 * details of what the pointer is over. Show starts the cycle: it keeps the 1:1 copy in source_,
 * hands the canvas the picture to draw and resets the scroll bars and labels. Scrolling moves the
 * canvas's offset; mouse moves come back through PointAt, which turns canvas pixels into picture
 * pixels and reads source_, not the enlarged picture. Zoom affects only the canvas's size, the
 * painting and that conversion, so scroll values stay in unzoomed pixels.
 */
#include "gui/preview_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "drawing/work_bitmap.h"
#include "formats/platform.h"

namespace {
constexpr int kWindow = 256;
constexpr int kPaletteZoom = 16;
constexpr int kMagnified = 64;
constexpr int kSideWidth = 120;  // the magnified block and the information lines

// The information shows colour components as the platform stores them (0 to 31 on the GBA).
int ChannelScale() {
    // With 5 red bits the result is 1 << 3 = 8, so a component of 248 is shown as 31. The red
    // width serves all three components; 0 bits, or 8 and more, give 1, which leaves the values
    // unscaled.
    int bits = CurrentColourMode().channels.redBits;
    return bits > 0 && bits < 8 ? 1 << (8 - bits) : 1;
}

QImage PreviewBitmapImage() {
    const WorkBitmap& bitmap = PreviewBitmap;
    if (!bitmap.HasStorage() || bitmap.width < 1 || bitmap.height < 1) {
        return {};
    }
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        const uint32_t* row = bitmap.Row(y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width; ++x) {
            // The top byte of a QRgb is alpha; setting it makes the pixel opaque whatever the
            // bitmap holds there.
            line[x] = 0xFF000000u | row[x];
        }
    }
    return image;
}
}  // namespace

// The window itself: 256 x 256 pixels of the picture, each shown `zoom` times larger by
// nearest pixel; reports the pointer to the view.
class PreviewCanvas : public QWidget {
  public:
    explicit PreviewCanvas(PreviewView* view) : QWidget(view), view_(view) {
        setFixedSize(kWindow, kWindow);
        setMouseTracking(true);
    }
    QImage picture;
    QPoint offset;
    int zoom = 1;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (picture.isNull()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Limits the cut to the picture, so a small one is not stretched to the window: 100 x 40
        // at zoom 2 covers 200 x 80 and the rest stays unpainted.
        QSize size(std::min(picture.width(), kWindow), std::min(picture.height(), kWindow));
        painter.drawImage(QRect(QPoint(0, 0), size * zoom), picture, QRect(offset, size));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        QPoint p = event->position().toPoint();
        view_->PointAt(p.x(), p.y());
    }

  private:
    PreviewView* view_;
};

// The block under the cursor, 64 x 64 inside a one-pixel frame.
class MagnifiedBlock : public QWidget {
  public:
    explicit MagnifiedBlock(QWidget* parent) : QWidget(parent) {
        setFixedSize(kMagnified + 2, kMagnified + 2);
    }
    QImage block;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!block.isNull()) {
            painter.drawImage(QRect(1, 1, kMagnified, kMagnified), block);
        }
    }
};

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    canvas_ = new PreviewCanvas(this);
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setSingleStep(32);
        bar->setPageStep(192);
        bar->setRange(0, 0);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            canvas_->offset = ScrollOffset();
            canvas_->update();
        });
    }
    QFont infoFont("Courier New");
    infoFont.setStyleHint(QFont::TypeWriter);
    infoFont.setPixelSize(14);
    firstLine_ = new QLabel(this);
    secondLine_ = new QLabel(this);
    for (QLabel* line : {firstLine_, secondLine_}) {
        line->setFont(infoFont);
        line->setMinimumWidth(100);
    }
    magnified_ = new MagnifiedBlock(this);

    auto* side = new QVBoxLayout;
    side->setContentsMargins(16, 0, 0, 0);
    side->addStretch();
    side->addWidget(magnified_);
    side->addWidget(firstLine_);
    side->addWidget(secondLine_);
    side->addStretch();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(canvas_, 0, 0);
    grid->addWidget(vertical_, 0, 1);
    grid->addWidget(horizontal_, 1, 0);
    grid->addLayout(side, 0, 2, 2, 1);
    grid->setColumnMinimumWidth(2, kSideWidth);
    grid->setColumnStretch(3, 1);
}

int PreviewView::ZoomFor(QSize available) {
    const int bar = horizontal_->sizeHint().height();
    // The 16 is the side column's left margin. With bars 16 thick, 700 x 600 leaves 548 x 584, and
    // both divide to 2; too little room divides to 0 or less and is raised to 1.
    const int width = available.width() - vertical_->sizeHint().width() - kSideWidth - 16;
    const int height = available.height() - bar;
    return std::max(1, std::min(width / kWindow, height / kWindow));
}

void PreviewView::SetZoom(int zoom) {
    zoom = std::max(1, zoom);
    if (zoom == canvas_->zoom) {
        return;
    }
    // The larger canvas still covers 256 x 256 picture pixels, so scroll ranges and offset stay as
    // they are.
    canvas_->zoom = zoom;
    canvas_->setFixedSize(kWindow * zoom, kWindow * zoom);
    canvas_->update();
}

int PreviewView::Zoom() const {
    return canvas_->zoom;
}

void PreviewView::Show(const ShownPicture& picture, uint32_t background) {
    shown_ = picture;
    background_ = background;
    source_ = picture.kind == PREVIEW_NONE ? QImage() : PreviewBitmapImage();
    QImage shownImage = source_;
    if (picture.kind == PREVIEW_PALETTE && !source_.isNull()) {
        shownImage = source_.scaled(source_.size() * kPaletteZoom, Qt::IgnoreAspectRatio,
                                    Qt::FastTransformation);
    }
    canvas_->picture = shownImage;
    // The range comes from the caller's size, which for palettes must already be the enlarged one.
    // A width of 400 scrolls from 0 to 144; up to 256 there is nothing to scroll.
    horizontal_->setRange(0, std::max(0, picture.width - kWindow));
    vertical_->setRange(0, std::max(0, picture.height - kWindow));
    horizontal_->setValue(0);
    vertical_->setValue(0);
    // Set directly because valueChanged is not emitted when a bar already stood at 0.
    canvas_->offset = ScrollOffset();
    firstLine_->clear();
    secondLine_->clear();
    magnified_->block = QImage();
    magnified_->setVisible(picture.kind == PREVIEW_MAP || picture.kind == PREVIEW_TILESET);
    magnified_->update();
    canvas_->update();
}

void PreviewView::Clear() {
    Show(ShownPicture{}, background_);
}

const QImage& PreviewView::Picture() const {
    return canvas_->picture;
}

QPoint PreviewView::ScrollOffset() const {
    return {horizontal_->value(), vertical_->value()};
}

QString PreviewView::InfoText() const {
    return firstLine_->text() + "|" + secondLine_->text();
}

QImage PreviewView::Magnified() const {
    return magnified_->block;
}

void PreviewView::PointAt(int x, int y) {
    // At zoom 2 with the bar at 64, canvas x 301 becomes 150 and then picture pixel 214, which is
    // column 26 of 8-pixel tiles.
    x /= canvas_->zoom;
    y /= canvas_->zoom;
    if (source_.isNull() || x < 0 || y < 0 || x >= kWindow || y >= kWindow) {
        return;
    }
    int px = ScrollOffset().x() + x;
    int py = ScrollOffset().y() + y;
    if (shown_.kind == PREVIEW_PALETTE) {
        // Back from enlarged squares to source_ pixels: px 37, py 18 is column 2, row 1, which
        // with 16 colours per row reads "Idx: 12 hex".
        int column = px / kPaletteZoom;
        int row = py / kPaletteZoom;
        if (column >= source_.width() || row >= source_.height()) {
            return;
        }
        QRgb colour = source_.pixel(column, row);
        // Squares in the background colour leave the previous text standing. The mask drops alpha,
        // which source_ always has set.
        if ((colour & 0xFFFFFF) == (background_ & 0xFFFFFF)) {
            return;
        }
        int scale = ChannelScale();
        firstLine_->setText(QString::asprintf("Idx: %02X hex", row * shown_.paletteWidth + column));
        secondLine_->setText(QString::asprintf("%03i,%03i,%03i", qRed(colour) / scale,
                                               qGreen(colour) / scale, qBlue(colour) / scale));
        return;
    }
    if (shown_.kind != PREVIEW_MAP && shown_.kind != PREVIEW_TILESET) {
        return;
    }
    // Tile sizes must not be zero; ShownPicture starts them at 8.
    int column = px / shown_.tileWidth;
    int row = py / shown_.tileHeight;
    if (px >= source_.width() || py >= source_.height()) {
        return;
    }
    if (shown_.kind == PREVIEW_TILESET) {
        int perRow = source_.width() / shown_.tileWidth;
        int number = row * perRow + column;
        // In a tileset 128 pixels wide with 8-pixel tiles, column 3 of row 2 is 2 * 16 + 3 =
        // "035". Cells past tileCount lose the number but are still magnified.
        firstLine_->setText(number < shown_.tileCount ? QString::asprintf("%03i", number)
                                                      : QString());
    } else {
        firstLine_->setText(QString::asprintf("%02i,%02i", column, row));
    }
    secondLine_->clear();
    magnified_->block = source_.copy(column * shown_.tileWidth, row * shown_.tileHeight,
                                     shown_.tileWidth, shown_.tileHeight);
    magnified_->update();
}
