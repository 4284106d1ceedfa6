/*
 * Supplies the application object and a polling timer with which tests operate modal windows. A
 * test registers its action first and then makes the call that blocks; the event loop inside that
 * call fires the timer, which finds the window and acts on it. If nothing appears, the timer
 * reports a failure and rejects the visible dialogs so that the blocked call can return.
 */
#include <gtest/gtest.h>

#include <QDialog>

#include "gui/dialog_test_support.h"

QApplication& DialogTestApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *app;
    }
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "tessellatrix_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void WhenShown(const QString& objectName, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, act, tries] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && (widget->objectName() == objectName ||
                                        objectName == widget->metaObject()->className())) {
                timer->stop();
                // Retired before the action runs, as the action may start an event loop of its own
                // in which the timer would fire again.
                timer->deleteLater();
                act(widget);
                return;
            }
        }
        if (++*tries > 500) {  // 5 s: the dialog never opened
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << objectName.toStdString() << " never showed";
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
                    dialog->reject();
                }
            }
        }
    });
    timer->start(10);
}
