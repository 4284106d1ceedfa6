// "Object parameters": one row per parameter of the list plane's model (its display name and
// an edit holding the value of the object being edited); OK stores the edits into every
// selected object through the engine, which records the change for undo.
#pragma once

class QWidget;

// Modal, for the selection of the active list plane. 1 after OK, 2 after Cancel, -1 when there
// was nothing to edit (no object selected, or a model without parameters: the engine said so).
int ShowObjectParametersDialog(QWidget* parent);
