// A window of the program's own that shows a document when the system has no program to open it
// with (no desktop launcher, as on a bare X server or a build machine): the manual and other
// HTML pages with their links and pictures, element files and scripts as read-only text, images
// as they are.
#pragma once

#include <QString>

class QWidget;

// Opens a window showing the file at path (absolute). False when the file cannot be read or is
// of none of the kinds shown (HTML, text, image); nothing is opened then.
bool ShowDocumentWindow(const QString& path);

// The windows opened by ShowDocumentWindow that are still open, newest last (for tests).
QList<QWidget*> OpenDocumentWindows();
