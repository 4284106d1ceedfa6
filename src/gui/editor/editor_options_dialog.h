// The editor's "Options": the pages Shortcuts (the current plane, its properties, "Blocks
// format"), Planes (grid and transparency), View (zoom) and Specimen. The pages hold what the
// person edits; OK hands all of it to the engine.
#pragma once

class QWidget;

// What the dialog returns when it was closed by "Blocks format".
constexpr int kBlocksFormatResult = 1023;

// 1 after OK, 2 after Cancel, kBlocksFormatResult after "Blocks format".
int ShowEditorOptions(QWidget* parent);
// Ctrl+Space and the popup's "Options...": the dialog, then Blocks format when it was asked for.
void RunEditorOptions(QWidget* parent);
// "Blocks format": the "Tile size setting" dialog asks the active plane's new block size, then
// the plane is re-cut.
void RunBlocksFormatDialog(QWidget* parent);
