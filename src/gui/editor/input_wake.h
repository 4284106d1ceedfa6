// Calls back on every input a person gives to any window of the program (mouse, wheel, keys,
// the mouse entering a window), so that the editor, whose frames slow down while nothing
// changes, takes up its full frame rate again before the input's effect is to be drawn. The
// callback is told whether the input may have changed something (a button, the wheel, a key)
// rather than only moved the mouse.
#pragma once

#include <QObject>
#include <functional>

class InputWake : public QObject {
  public:
    // Watches the whole application for as long as it lives.
    InputWake(QObject* parent, std::function<void(bool mayChange)> woken);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(bool mayChange)> woken_;
};
