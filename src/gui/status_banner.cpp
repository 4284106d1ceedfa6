/*
 * Paints one line of text over a gradient image that is kept between repaints. SetText stores the
 * text and schedules a repaint; paintEvent then draws image and text, first rebuilding the image
 * if the palette's window colour has changed since it was made.
 */
#include "gui/status_banner.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int kWidth = 380;
constexpr int kHeight = 16;

int Channel(int value) {
    return std::clamp(value, 0, 255);
}
}  // namespace

StatusBanner::StatusBanner(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    DrawBackground(palette().color(QPalette::Window));
}

void StatusBanner::DrawBackground(const QColor& windowColour) {
    background_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
    for (int r = 0; r < kHeight; ++r) {
        for (int x = 0; x < kWidth; ++x) {
            // Clamping matters because qRgb keeps only the low 8 bits: at x = 379, r = 15, blue is
            // 63 - 175 + 375 = 263 and green is 63 + 160 - 300 = -77.
            background_.setPixel(x, r,
                                 qRgb(Channel(3 * x / 5), Channel(x / 6 + 160 - 20 * r),
                                      Channel(x / 6 - 175 + 25 * r)));
        }
    }
    // Rounded corners: three pixels along each edge of every corner take the window's colour.
    QRgb corner = windowColour.rgb();
    for (int k = 0; k < 3; ++k) {
        // 379 and 15 are the last column and row, so these points must change together with kWidth
        // and kHeight.
        for (QPoint p :
             {QPoint(k, 0), QPoint(0, k), QPoint(377 + k, 0), QPoint(379, k), QPoint(k, 15),
              QPoint(0, 13 + k), QPoint(377 + k, 15), QPoint(379, 13 + k)}) {
            background_.setPixel(p, corner);
        }
    }
    corners_ = windowColour;
}

void StatusBanner::SetText(const QString& text) {
    text_ = text;
    update();
}

void StatusBanner::paintEvent(QPaintEvent*) {
    QColor window = palette().color(QPalette::Window);
    if (window != corners_) {
        DrawBackground(window);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
    painter.setPen(Qt::white);
    QFontMetrics metrics(font());
    QRect area(5, 1, 370, 15);
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    flags |= metrics.horizontalAdvance(text_) > 370 ? Qt::AlignRight : Qt::AlignLeft;
    painter.setClipRect(area);
    painter.drawText(area, flags, text_);
}
