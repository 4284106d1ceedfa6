// Counts the modal windows (dialogs, message boxes, the script prompt) that open anywhere in the
// program, so that the editor window can tell that one came and went while it handled an input
// and give the view its focus and picture back at once.
#pragma once

#include <QObject>
#include <cstdint>

class ModalWatch : public QObject {
  public:
    // Watches the whole application for as long as it lives.
    explicit ModalWatch(QObject* parent);
    uint64_t Shown() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    uint64_t shown_ = 0;
};
