// The engine's name for what a Qt scroll bar was asked to do.
#pragma once

#include <QAbstractSlider>

#include "editor/editor_input.h"

// The QAbstractSlider::SliderAction `action` as the editor's scroll bars take it, in `scroll`;
// false for an action they do not act on.
inline bool ScrollActionOf(int action, ScrollAction& scroll) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            scroll = ScrollAction::LineBack;
            return true;
        case QAbstractSlider::SliderSingleStepAdd:
            scroll = ScrollAction::LineForward;
            return true;
        case QAbstractSlider::SliderPageStepSub:
            scroll = ScrollAction::PageBack;
            return true;
        case QAbstractSlider::SliderPageStepAdd:
            scroll = ScrollAction::PageForward;
            return true;
        case QAbstractSlider::SliderToMinimum:
            scroll = ScrollAction::Home;
            return true;
        case QAbstractSlider::SliderToMaximum:
            scroll = ScrollAction::End;
            return true;
        case QAbstractSlider::SliderMove:
            scroll = ScrollAction::Thumb;
            return true;
        default:
            return false;
    }
}
