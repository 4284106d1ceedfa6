// "Links": which planes are edited together with the active one, typed as plane numbers or
// picked from the list of open planes.
#pragma once

class QWidget;

// 1 after OK (the planes are linked), 2 after Cancel.
int ShowLinksDialog(QWidget* parent);
