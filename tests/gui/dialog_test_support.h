// Helpers of the dialog tests: one QApplication for the test program, and a way to act on a
// modal dialog or popup once it has opened.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// The program's QApplication, made on first use.
QApplication& DialogTestApp();

// Runs `act` on the first visible top-level widget named `objectName` (or of that class) as
// soon as it shows
// (polling the event loop), so a test can drive a dialog that exec() or a popup's loop runs.
void WhenShown(const QString& objectName, std::function<void(QWidget*)> act);

// The child named `name` of type T, or a test failure.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    T* child = parent ? parent->findChild<T*>(name) : nullptr;
    if (!child) {
        ADD_FAILURE() << "no control named " << name;
    }
    return child;
}
