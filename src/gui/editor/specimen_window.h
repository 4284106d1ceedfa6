// "Specimen map": the planes of the specimen shown unzoomed, with scroll bars; a rectangle
// dragged with either button is picked into the editor's clipboard as the brush. The window
// lives as long as the editor and follows its state: shown while specimen.show is on and the
// specimen has planes, placed where Specimen.Move asks. Closing it only hides it.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

class QScrollBar;
class QTimer;

class SpecimenWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SpecimenWindow(QWidget* editor);
    // Follows the engine: a pending Specimen.Move, shown or hidden, drawn again.
    void Sync();
    QScrollBar* HorizontalBar() const { return horizontal_; }
    QScrollBar* VerticalBar() const { return vertical_; }
    // The part of the window the specimen is drawn in (the scroll bars are outside it).
    QRect ClientArea() const;
    // The picture as last shown (for tests and screenshots).
    const QImage& Image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    int BarThickness() const;
    void PlaceBars();
    void SyncBars();
    void ScrollBarAction(QScrollBar* bar, int action);
    void AutoScroll();
    void ReportGeometry();
    void PlaceBesideEditor();

    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QTimer* autoScroll_;  // 100 ms while a piece is dragged
    QElapsedTimer sinceScroll_;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QImage image_;
    bool placed_ = false;  // a position was given, or chosen at the first showing
};
