// "Bits display": one check box per listed bit of the active plane, showing the bits of the
// brush value; a click sets or clears that bit through the engine.
#pragma once

#include <QWidget>
#include <vector>

class QCheckBox;

class BitsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit BitsWindow(QWidget* editor);
    // Follows the engine: rebuilt for another plane, checks from the value shown, shown or
    // hidden as the editor says.
    void Sync();
    const std::vector<QCheckBox*>& Boxes() const { return boxes_; }

  private:
    void Rebuild();

    std::vector<QCheckBox*> boxes_;
    std::vector<int> bits_;
    int builtFor_ = -1;
};
