// The main window and the map editor as the editor tests start them: the window shown, active
// and started, the editor opened with the panel's "Edit" and given the focus (a frame does
// nothing without it).
#pragma once

#include <memory>

class EditorWindow;
class MainWindow;

// The main window, shown, active and started (its onstart event run).
std::unique_ptr<MainWindow> StartedMainWindow();
// Selects project element `element` in the tree, presses "Edit", gives the editor the focus
// and runs one frame. The editor, or nullptr (after a test failure) when none opened.
EditorWindow* OpenWithEditButton(MainWindow& window, int element);
// Ends an editor test: an editor still open is released without saving, and the windows go.
void CloseEditorTest(std::unique_ptr<MainWindow>& window);
