// The editor window's frames: the timer's tick, what it shows of the engine's drawing and how
// often it runs, and the return to the map after a dialog.
// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "base/settings.h"
#include "editor/editor_input.h"
#include "editor/view_refresh.h"
#include "gui/editor/editor_window.h"
#include "gui/editor/editor_window_parts.h"
#include "gui/editor/modal_watch.h"
#include "gui/editor/target_image.h"

PictureRects PicturesOf(const EditorLayout& layout, const MapEditor& editor) {
    return {
        QRect(layout.viewLeft, layout.viewTop, layout.viewWidth, layout.viewHeight),
        QRect(layout.splitterLeft, layout.viewTop, kSplitterWidth, layout.viewHeight),
        QRect(layout.panelLeft, layout.panelTop, editor.view.panelShownWidth, layout.viewHeight)};
}

int FramePeriod() {
    return std::max(1, int(Settings.editor.Timing));
}

namespace {
// While ticks draw nothing (the mouse away from the view, nothing fading or moving) the timer
// slows to this period after kTicksBeforeIdle such ticks; it still checks the view and keeps the
// recovery copies. Any input to the program brings the full rate back at once.
constexpr int kIdlePeriod = 100;
constexpr int kTicksBeforeIdle = 20;
// While the only thing drawn is the cursor resting on the map, whose pulse moves a step about
// every 80 ms, a tick every 40 ms draws it as often as the full rate would.
constexpr int kPulsePeriod = 40;
}  // namespace

void EditorWindow::Frame() {
    if (!CurrentEditor().open) {
        return;
    }
    EditorFrame(uint64_t(clock_.elapsed()), QApplication::activeWindow() != nullptr);
    ShowDrawn();
    ReadState();
    PaceFrames();
}

void EditorWindow::PaceFrames() {
    const FrameSchedule& drawn = CurrentEditor().view.schedule;
    idleTicks_ = drawn.changed.Empty() && !drawn.panelChanged ? idleTicks_ + 1 : 0;
    quietTicks_ = drawn.wholeFrame || drawn.panelChanged ? 0 : quietTicks_ + 1;
    int period = FramePeriod();
    if (idleTicks_ >= kTicksBeforeIdle) {
        period = std::max(kIdlePeriod, FramePeriod());
    } else if (quietTicks_ >= kTicksBeforeIdle) {
        period = std::max(kPulsePeriod, FramePeriod());
    }
    if (timer_->interval() != period) {
        timer_->setInterval(period);  // also when the options changed editor.Timing
    }
}

void EditorWindow::WakeFrames() {
    idleTicks_ = 0;
    quietTicks_ = 0;
    if (timer_->isActive() && timer_->interval() != FramePeriod()) {
        timer_->start(FramePeriod());
    }
}

namespace {
// The client pixels over which a rectangle of the view's buffer is shown, one pixel wider on
// each side for the smoothing of a precise zoom.
QRect ClientRectOf(const BufferRect& drawn, const QRect& view, const MapEditor& editor) {
    const double sx = double(view.width()) / std::max(editor.view.bufferWidth, 1);
    const double sy = double(view.height()) / std::max(editor.view.bufferHeight, 1);
    const int left = view.left() + int(std::floor(drawn.x * sx)) - 1;
    const int top = view.top() + int(std::floor(drawn.y * sy)) - 1;
    const int right = view.left() + int(std::ceil((drawn.x + drawn.width) * sx)) + 1;
    const int bottom = view.top() + int(std::ceil((drawn.y + drawn.height) * sy)) + 1;
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(view);
}
}  // namespace

void EditorWindow::ShowDrawn() {
    const MapEditor& editor = CurrentEditor();
    const FrameSchedule& drawn = editor.view.schedule;
    if (drawn.changed.Empty() && !drawn.panelChanged) {
        return;  // nothing was drawn: nothing to copy or repaint
    }
    const PictureRects at = PicturesOf(CurrentLayout(), editor);
    QRegion dirty;
    if (!drawn.changed.Empty()) {
        const bool whole = drawn.changed.width >= editor.view.bufferWidth &&
                           drawn.changed.height >= editor.view.bufferHeight;
        if (whole || viewImage_.width() != editor.view.bufferWidth ||
            viewImage_.height() != editor.view.bufferHeight) {
            CopyTargetToImage(editor.view.target, editor.view.bufferWidth, editor.view.bufferHeight,
                              viewImage_);
            dirty += at.view;
        } else {
            CopyTargetRectToImage(editor.view.target, drawn.changed.x, drawn.changed.y,
                                  drawn.changed.width, drawn.changed.height, viewImage_);
            dirty += ClientRectOf(drawn.changed, at.view, editor);
        }
    }
    if (drawn.panelChanged) {
        CopyTargetToImage(editor.view.panelTarget, editor.view.panelWidth, editor.view.bufferHeight,
                          panelImage_);
        dirty += at.panel;
    }
    if (at.view != shownView_ || at.panel != shownPanel_) {
        // The pictures moved or changed size (a zoom, a resize, the splitter): the whole window
        // is painted again, so no strip of the old panel or view stays beside the new ones.
        shownView_ = at.view;
        shownPanel_ = at.panel;
        update();
        return;
    }
    update(dirty);
}

void EditorWindow::AfterDialog() {
    if (!CurrentEditor().open || closing_ || !isVisible()) {
        return;
    }
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // The dialog may have changed anything the view shows; it is drawn now rather than at the
    // next tick, which waits for the activation.
    RequestWholeFrame();
    EditorFrame(uint64_t(clock_.elapsed()), true);
    ShowDrawn();
    ReadState();  // the controls follow a new layout (a zoom typed in the options)
    update();
    WakeFrames();
}

void EditorWindow::AfterInput(uint64_t modalsBefore) {
    if (modals_->Shown() != modalsBefore) {
        AfterDialog();
    }
}
