// "Operations on selection": the operation and condition texts typed by the person go to the
// engine, which rewrites the clipboard's values. A fault in a text keeps the dialog open (the
// engine has said what is wrong) so that it can be corrected.
#pragma once

class QWidget;

// Modal; 1 after a successful OK, 2 after Cancel (Escape or closing).
int ShowOperationsDialog(QWidget* parent);
