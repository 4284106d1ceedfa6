// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/bits_window.h"

#include <QCheckBox>
#include <QMoveEvent>

#include "editor/bits_display.h"
#include "gui/engine_text.h"

// Shows chosen bits of the engine's brush value as check boxes and sends clicks back to it through
// ApplyBit. Sync is the entry point: it rebuilds the boxes when the active plane changed or a
// refresh was asked for, then sets the checks and the visibility. The window's position is kept in
// the engine's state.
BitsWindow::BitsWindow(QWidget* editor) : QWidget(editor, Qt::Tool) {
    setObjectName("bitsWindow");
    setWindowTitle("Bits display");
    const BitsState& bits = CurrentEditor().bits;
    if (bits.left != 0 || bits.top != 0) {
        move(bits.left, bits.top);
    }
}

void BitsWindow::Rebuild() {
    for (QCheckBox* box : boxes_) {
        delete box;
    }
    boxes_.clear();
    bits_.clear();
    const std::vector<BitBox> layout = ActiveBitBoxes();
    for (const BitBox& place : layout) {
        auto* box = new QCheckBox(FromEngine(place.caption), this);
        box->setGeometry(place.x, place.y, place.width, place.height);
        // The mask has one bit set: bit 3 gives 0x08.
        const uint32_t mask = 1u << place.bit;
        connect(box, &QCheckBox::clicked, this, [mask](bool set) { ApplyBit(set, mask); });
        box->show();
        boxes_.push_back(box);
        bits_.push_back(place.bit);
    }
    setFixedSize(kBitsWindowClientWidth, BitsWindowClientHeight(layout));
    builtFor_ = CurrentEditor().activePlane;
}

void BitsWindow::Sync() {
    MapEditor& editor = CurrentEditor();
    if (builtFor_ != editor.activePlane || editor.bits.needsRefresh) {
        editor.bits.needsRefresh = false;
        Rebuild();
    }
    const uint32_t value = uint32_t(editor.bits.shownValue);
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const QSignalBlocker blocker(boxes_[i]);
        // Entry i of both vectors belongs to the same box. With value 5, bit 2 is checked and bit
        // 1 is not.
        boxes_[i]->setChecked((value >> bits_[i]) & 1u);
    }
    setVisible(editor.bits.visible);
}

void BitsWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Kept for the state script, which places the window there at the next opening.
    CurrentEditor().bits.left = x();
    CurrentEditor().bits.top = y();
}
