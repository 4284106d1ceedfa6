#include "gui/editor/modal_watch.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

ModalWatch::ModalWatch(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool ModalWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && (widget->isModal() || qobject_cast<const QDialog*>(widget))) {
            ++shown_;
        }
    }
    return QObject::eventFilter(watched, event);
}
