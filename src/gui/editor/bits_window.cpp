// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/bits_window.h"

#include <QCheckBox>
#include <algorithm>

#include "editor/bits_display.h"
#include "gui/editor/window_placement.h"
#include "gui/engine_text.h"

BitsWindow::BitsWindow(QWidget* editor) : QWidget(editor, Qt::Tool) {
    setObjectName("bitsWindow");
    setWindowTitle("Bits display");
}

void BitsWindow::Rebuild() {
    for (QCheckBox* box : boxes_) {
        delete box;
    }
    boxes_.clear();
    bits_.clear();
    const std::vector<BitBox> layout = ActiveBitBoxes();
    // The captions are measured in the system's font, which may be wider than the layout's.
    int width = kBitsWindowClientWidth;
    for (const BitBox& place : layout) {
        auto* box = new QCheckBox(FromEngine(place.caption), this);
        const int boxWidth = std::max(place.width, box->sizeHint().width());
        box->setGeometry(place.x, place.y, boxWidth, place.height);
        width = std::max(width, place.x + boxWidth + place.x);
        const uint32_t mask = 1u << place.bit;
        connect(box, &QCheckBox::clicked, this, [mask](bool set) { ApplyBit(set, mask); });
        box->show();
        boxes_.push_back(box);
        bits_.push_back(place.bit);
    }
    setFixedSize(width, BitsWindowClientHeight(layout));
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
        boxes_[i]->setChecked((value >> bits_[i]) & 1u);
    }
    PlaceWindow(this, editor.bits.requested, false);  // Bits.Move
    setVisible(editor.bits.visible);
    if (isVisible()) {
        // Kept for the state script, which places the window there at the next opening. Read
        // here rather than in a move event: the window's frame is known by now.
        editor.bits.left = x();
        editor.bits.top = y();
        editor.bits.positionReported = true;
    }
}
