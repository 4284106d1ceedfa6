// The map editor's window: shows the engine's frame buffer and pattern panel scaled over the
// view, forwards the mouse, wheel, keys, buttons and scroll bars to the editor's input model,
// and reads back the title, button states and "Mem:" text after each frame. Editing happens in
// the engine only.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <functional>

#include "editor/editor_input.h"
#include "editor/popup_menu.h"

class QKeyEvent;
class BitsWindow;
class BudgetPanel;
class ModalWatch;
class EditorToolBar;
class SpecimenWindow;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

class EditorWindow : public QWidget {
    Q_OBJECT
  public:
    // The commands the main window carries out for the editor (script prompt, help, user
    // help): `forward` receives them.
    explicit EditorWindow(std::function<void(WindowCommand)> forward, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Opens the editor on map element `element`; false (after the engine's message) when it
    // could not be opened. The window is then not to be shown.
    bool Open(int element);

    // One frame now, as the timer would run it.
    void Frame();
    QPushButton* UndoButton() const { return undo_; }
    QPushButton* RedoButton() const { return redo_; }
    QPushButton* MenuButton() const { return menu_; }
    QPushButton* PasteButton() const { return paste_; }
    QLabel* MemoryLabel() const { return memory_; }
    QLineEdit* PatternBox() const { return patternBox_; }
    BitsWindow* Bits() const { return bits_; }
    EditorToolBar* ToolBar() const { return toolBar_; }
    SpecimenWindow* Specimen() const { return specimen_; }
    BudgetPanel* Budget() const { return budget_; }
    // The picture of the view and panel as last shown (for screenshots and tests).
    const QImage& ViewImage() const { return viewImage_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static bool KeyOf(const QKeyEvent* event, EditorKey& found);
    void BuildControls();
    void PlaceControls();
    void SyncScrollBars();
    void ReadState();
    void ShowTexts();
    void ApplyRequestedGeometry();
    void ReportGeometry();
    void RunCommand(WindowCommand command);
    void ShowPopupMenu(const QPoint& at);
    void RunPopupItem(const PopupItem& item);
    void ScrollBarAction(QScrollBar* bar, int action);
    // Copies into the pictures what the last tick drew and repaints only that; the whole window
    // when the pictures moved or changed size, so no part of an old layout stays on screen.
    void ShowDrawn();
    // After a dialog or a message box: the view takes the focus back and is drawn at once.
    void AfterDialog();
    // AfterDialog when a modal window opened since the count `modalsBefore` was taken.
    void AfterInput(uint64_t modalsBefore);
    // The timer's period after a tick: editor.Timing, or the idle period after ticks that drew
    // nothing; WakeFrames brings editor.Timing back (any input to the program).
    void PaceFrames();
    void WakeFrames();
    // The tool bar below the buttons (editor_window_tools.cpp).
    void BuildToolBar();
    void PlaceToolBar(const EditorLayout& layout);
    int EngineClientHeight() const;  // the window's height above the tool bar
    bool ToolKey(const QKeyEvent* event);

    std::function<void(WindowCommand)> forward_;
    QTimer* timer_;
    QElapsedTimer clock_;
    QPushButton* undo_;
    QPushButton* redo_;
    QPushButton* menu_;
    QPushButton* paste_;
    QLabel* memory_;
    QLineEdit* patternBox_;  // hex mode's pattern, typed in hexadecimal
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QScrollBar* panelBar_;
    QImage viewImage_, panelImage_;
    ModalWatch* modals_;
    QRect shownView_, shownPanel_;        // where the pictures were last shown
    int idleTicks_ = 0;                   // ticks in a row that drew nothing
    int quietTicks_ = 0;                  // ticks in a row that drew no whole frame and no panel
    BitsWindow* bits_ = nullptr;          // made the first time the bits display is shown
    SpecimenWindow* specimen_ = nullptr;  // made at opening, shown when it has planes
    BudgetPanel* budget_ = nullptr;       // made at opening, shown when wanted
    EditorToolBar* toolBar_ = nullptr;
    bool closing_ = false;
    bool shownHex_ = false;  // hex mode as the controls last showed it
};
