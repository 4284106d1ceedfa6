#include "gui/editor/modal_watch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

ModalWatch::ModalWatch(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool ModalWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        // Only modal ones: a window shown beside the editor (the help) keeps the focus it takes.
        if (widget->isWindow() && widget->isModal()) {
            ++shown_;
        }
    }
    return QObject::eventFilter(watched, event);
}
