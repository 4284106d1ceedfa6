// "Blocks copy" (the popup's "Moving..."): rectangles of cells given by numbers are copied into
// the clipboard, moved, or stamped with the clipboard by the engine. The dialog stays open when
// the engine refuses the numbers.
#pragma once

class QWidget;

// Modal; 1 after a successful OK, 2 after Cancel (Escape or closing).
int ShowBlocksCopyDialog(QWidget* parent);
