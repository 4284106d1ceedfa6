// The windows of the interactive start: the busy window shown while the project loads, and the
// splash image (480 x 272, centred on the screen, on top, closed after 3 seconds or by a click;
// none when the image is missing).
#pragma once

#include <QWidget>

// "Busy. Please wait while operating...": a small window on top; the caller deletes it.
QWidget* ShowBusyWindow();
// The splash from imagePath, or nullptr when there is none; it deletes itself when it closes.
QWidget* ShowSplash(const QString& imagePath);
