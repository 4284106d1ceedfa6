// The status banner above the preview: a fixed 380 x 16 gradient with rounded corners and one
// line of white text, right-aligned when it is too long so that its end stays visible.
#pragma once

#include <QImage>
#include <QWidget>

class StatusBanner : public QWidget {
    Q_OBJECT
  public:
    explicit StatusBanner(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }
    // The banner's background without text (its corners in the window's colour).
    const QImage& Background() const { return background_; }

    QSize sizeHint() const override { return {380, 16}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void DrawBackground(const QColor& windowColour);

    QImage background_;
    QColor corners_;
    QString text_;
};
