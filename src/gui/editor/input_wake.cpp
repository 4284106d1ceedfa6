/*
 * Sorts the application's events into pointer movement, entering, leaving and activation, reported
 * as false, and buttons, wheel and keys, reported as true.
 */
#include "gui/editor/input_wake.h"

#include <QApplication>
#include <QEvent>

InputWake::InputWake(QObject* parent, std::function<void(bool mayChange)> woken)
    : QObject(parent), woken_(std::move(woken)) {
    qApp->installEventFilter(this);
}

bool InputWake::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::WindowActivate:
            // One input may pass here several times, since Qt sends it to the window and then to
            // widgets, so the callback must bear repeats.
            woken_(false);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            woken_(true);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
