// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/editor_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "base/settings.h"
#include "editor/bits_display.h"
#include "editor/budget_panel_state.h"
#include "editor/editor_planes.h"
#include "editor/editor_save.h"
#include "editor/hex_mode.h"
#include "editor/hex_pattern.h"
#include "editor/specimen.h"
#include "editor/view_refresh.h"
#include "gui/editor/bits_window.h"
#include "gui/editor/blocks_copy_dialog.h"
#include "gui/editor/budget_panel.h"
#include "gui/editor/editor_options_dialog.h"
#include "gui/editor/editor_tool_bar.h"
#include "gui/editor/editor_window_parts.h"
#include "gui/editor/input_wake.h"
#include "gui/editor/links_dialog.h"
#include "gui/editor/modal_watch.h"
#include "gui/editor/object_parameters_dialog.h"
#include "gui/editor/operations_dialog_window.h"
#include "gui/editor/plane_properties_dialog.h"
#include "gui/editor/scroll_bar_action.h"
#include "gui/editor/specimen_window.h"
#include "gui/editor/target_image.h"
#include "gui/editor/window_placement.h"
#include "gui/engine_text.h"
#include "interchange/tmx_commands.h"
#include "project/elements.h"

namespace {
constexpr int kBarThickness = 16;
constexpr int kPatternBoxWidth = 100;
constexpr int kButtonWidth = 70, kButtonHeight = 24, kButtonGap = 6;

// Only Ctrl and Shift are passed on; Alt, Meta and the keypad flag are dropped. The initialiser is
// positional: Ctrl first, then Shift.
InputModifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)};
}

// Returns false for the side buttons and the like and then leaves `button` unset. The callers
// declare it without a value, so they may read it only after a true result.
bool ButtonOf(Qt::MouseButton qt, MouseButton& button) {
    switch (qt) {
        case Qt::LeftButton:
            button = MouseButton::Left;
            return true;
        case Qt::RightButton:
            button = MouseButton::Right;
            return true;
        case Qt::MiddleButton:
            button = MouseButton::Middle;
            return true;
        default:
            return false;
    }
}

}  // namespace

// The timer is only created and connected here. Open starts it, so no Frame runs before an editor
// is there.
EditorWindow::EditorWindow(std::function<void(WindowCommand)> forward, QWidget* parent)
    : QWidget(parent, Qt::Window),
      forward_(std::move(forward)),
      timer_(new QTimer(this)),
      modals_(new ModalWatch(this)) {
    new InputWake(this, [this](bool mayChange) {
        if (mayChange && CurrentEditor().open) {
            // Edits, scripts and the other windows' buttons may change what the view shows in
            // ways its state key does not see (values of the brush, blocks of a tileset).
            RequestWholeFrame();
        }
        WakeFrames();
    });
    setWindowTitle("Map editor");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent fills what the pictures leave
    BuildControls();
    connect(timer_, &QTimer::timeout, this, &EditorWindow::Frame);
    clock_.start();
}

// The editor's accelerator table.
bool EditorWindow::KeyOf(const QKeyEvent* event, EditorKey& found) {
    // Built once, at the first call. The keypad's plus and minus carry KeypadModifier, so the same
    // characters on the main keys do not match. Return and the keypad's Enter are different keys
    // to Qt and need an entry each to give the same EditorKey.
    static const std::pair<QKeySequence, EditorKey> accelerators[] = {
        {QKeySequence("Ctrl+1"), EditorKey::Plane1},
        {QKeySequence("Ctrl+2"), EditorKey::Plane2},
        {QKeySequence("Ctrl+3"), EditorKey::Plane3},
        {QKeySequence("Ctrl+4"), EditorKey::Plane4},
        {QKeySequence("Ctrl+5"), EditorKey::Plane5},
        {QKeySequence("Ctrl+6"), EditorKey::Plane6},
        {QKeySequence("Ctrl+7"), EditorKey::Plane7},
        {QKeySequence("Ctrl+8"), EditorKey::Plane8},
        {QKeySequence("Ctrl+9"), EditorKey::Plane9},
        {QKeySequence("Ctrl+0"), EditorKey::Plane10},
        {QKeySequence("Ctrl+Z"), EditorKey::Undo},
        {QKeySequence("Ctrl+Y"), EditorKey::Redo},
        {QKeySequence("Ctrl+H"), EditorKey::HexMode},
        {QKeySequence("Ctrl+M"), EditorKey::AddBackground},
        {QKeySequence("Ctrl+P"), EditorKey::Specimen},
        {QKeySequence("Ctrl+I"), EditorKey::ScriptPrompt},
        {QKeySequence("Ctrl+S"), EditorKey::Save},
        {QKeySequence("Ctrl+V"), EditorKey::Paste},
        {QKeySequence("Ctrl+C"), EditorKey::Copy},
        {QKeySequence("Ctrl+X"), EditorKey::Cut},
        {QKeySequence(Qt::Key_Delete), EditorKey::Delete},
        {QKeySequence("Ctrl+Space"), EditorKey::Options},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), EditorKey::NumpadPlus},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), EditorKey::NumpadMinus},
        {QKeySequence(Qt::Key_Left), EditorKey::Left},
        {QKeySequence(Qt::Key_Right), EditorKey::Right},
        {QKeySequence(Qt::Key_Up), EditorKey::Up},
        {QKeySequence(Qt::Key_Down), EditorKey::Down},
        {QKeySequence(Qt::Key_Return), EditorKey::Enter},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), EditorKey::Enter},
        {QKeySequence(Qt::Key_F1), EditorKey::Help},
        {QKeySequence(Qt::Key_F3), EditorKey::UserHelp},
        {QKeySequence("Ctrl+F"), EditorKey::ZoomToFit},
    };
    // Key and modifiers are compared as one value: Ctrl+Z matches its entry, Ctrl+Shift+Z does
    // not.
    const QKeyCombination pressed = event->keyCombination();
    for (const auto& [keys, key] : accelerators) {
        // Each entry is a single chord, so its first combination is the whole sequence. An entry
        // of several chords would match on its first one alone.
        if (keys[0] == pressed) {
            found = key;
            return true;
        }
    }
    return false;
}

bool EditorWindow::event(QEvent* event) {
    // The editor's keys are its own, even where the main window has a command on the same key.
    EditorKey key;
    // Qt sends ShortcutOverride before it fires a shortcut. Accepting it makes Qt deliver the key
    // as an ordinary press, which then reaches keyPressEvent; KeyOf serves here only as the test,
    // and the key it finds is not used.
    if (event->type() == QEvent::ShortcutOverride && KeyOf(static_cast<QKeyEvent*>(event), key)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// ToolKey sees the press first, and a key it takes never reaches the accelerator table. What
// neither of them knows goes to QWidget, as does every key while no editor is open.
void EditorWindow::keyPressEvent(QKeyEvent* event) {
    EditorKey key;
    if (CurrentEditor().open && ToolKey(event)) {
        return;
    }
    if (!CurrentEditor().open || !KeyOf(event, key)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Read before the command runs, because RunCommand may itself open a dialog; AfterInput is
    // handed this earlier value. The button and mouse handlers keep the same order: modals, engine
    // call, ReadState, AfterInput.
    const uint64_t modals = modals_->Shown();
    RunCommand(KeyPressed(key));
    ReadState();
    AfterInput(modals);
}

EditorWindow::~EditorWindow() {
    // A window destroyed without its close (program end) still leaves no editor behind.
    if (CurrentEditor().open) {
        // ReleaseEditor and not CloseEditor: the latter can answer no, as closeEvent allows for,
        // and a destructor cannot be called off.
        ReleaseEditor();
    }
}

void EditorWindow::BuildControls() {
    // Makes a button owned by the window. A click takes the same path as a key: the engine turns
    // it into a WindowCommand, RunCommand carries that out and ReadState shows the result. Without
    // focus of its own, the button leaves the keys with the view.
    const auto button = [this](const char* text, EditorButton which) {
        auto* b = new QPushButton(text, this);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, which] {
            const uint64_t modals = modals_->Shown();
            RunCommand(ButtonPressed(which));
            ReadState();
            AfterInput(modals);
        });
        return b;
    };
    // The button labelled "Cancel" is the undo button: ReadState enables it from undoEnabled.
    undo_ = button("Cancel", EditorButton::Cancel);
    redo_ = button("Redo", EditorButton::Redo);
    menu_ = button("Menu", EditorButton::Menu);
    paste_ = button("Paste", EditorButton::Paste);
    undo_->setEnabled(false);
    redo_->setEnabled(false);
    memory_ = new QLabel("Mem: 0 ko", this);
    patternBox_ = new QLineEdit(this);
    patternBox_->setObjectName("patternBox");
    patternBox_->hide();
    // textEdited is emitted for the person's typing but not for setText, so the text that
    // ShowTexts writes into the box is not sent back to the engine as a new pattern.
    connect(patternBox_, &QLineEdit::textEdited, this,
            [](const QString& text) { SetPatternFromHexText(ToEngine(text)); });
    // Enter in the box gives the keys back to the view.
    connect(patternBox_, &QLineEdit::returnPressed, this, [this] { setFocus(); });
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    panelBar_ = new QScrollBar(Qt::Vertical, this);
    horizontal_->setObjectName("horizontalBar");
    vertical_->setObjectName("verticalBar");
    panelBar_->setObjectName("panelBar");
    // The mouse that goes from the view onto a control has left the view.
    for (QWidget* control :
         std::initializer_list<QWidget*>{undo_, redo_, menu_, paste_, memory_, patternBox_,
                                         horizontal_, vertical_, panelBar_}) {
        control->installEventFilter(this);
    }
    for (QScrollBar* bar : {horizontal_, vertical_, panelBar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar](int action) { ScrollBarAction(bar, action); });
    }
    BuildToolBar();
}

// Returns false when the engine cannot open the element; the timer is then not started and no
// specimen or budget window is made. After a success the order matters: sizes first, then the
// controls placed from the layout, and the timer last, so that the first Frame finds everything
// set up.
bool EditorWindow::Open(int element) {
    ResetBudgetPanel();  // the map's state script shows it again
    if (!OpenEditor(element)) {
        return false;
    }
    specimen_ = new SpecimenWindow(this);
    budget_ = new BudgetPanel(this);
    MapEditor& editor = CurrentEditor();
    editor.view.initialClientWidth = kInitialClientWidth;
    editor.view.initialClientHeight = kInitialClientHeight;
    const QColor face = palette().color(QPalette::Window);
    // The face colour with the alpha byte forced to opaque: a face of F0F0F0 gives 0xFFF0F0F0.
    // changeEvent repeats this when the palette changes.
    editor.view.background = 0xFF000000u | (face.rgb() & 0xFFFFFFu);
    // The widget is taller than the engine's client area by the tool bar. Qt holds back the resize
    // event of a window that is not shown yet, so the engine is told its size directly, before
    // PlaceControls asks for the layout.
    resize(kInitialClientWidth, kInitialClientHeight + kEditorToolBarHeight);
    SetClientSize(kInitialClientWidth, kInitialClientHeight);
    PlaceControls();
    // Comes after the default size, so that a geometry the editor asks for is applied over it.
    ApplyRequestedGeometry();
    ReadState();
    timer_->start(FramePeriod());
    return true;
}

// Puts the controls where the engine's layout wants them: the horizontal bar right under the view,
// the vertical one at its right edge, the panel's bar at the right edge of the panel. ReadState
// compares three of these positions with the layout to see whether to call this again, so a
// changed formula here must be changed there too, or the controls are placed anew at every state
// read.
void EditorWindow::PlaceControls() {
    const EditorLayout layout = CurrentLayout();
    const MapEditor& editor = CurrentEditor();
    horizontal_->setGeometry(layout.viewLeft, layout.viewTop + layout.viewHeight, layout.viewWidth,
                             kBarThickness);
    vertical_->setGeometry(layout.viewLeft + layout.viewWidth, layout.viewTop, kBarThickness,
                           layout.viewHeight);
    panelBar_->setGeometry(layout.panelLeft + editor.view.panelShownWidth, layout.panelTop,
                           kBarThickness, layout.viewHeight);
    // Each button advances x by 70 + 6 = 76. With viewLeft at 200 the buttons stand at 200, 276,
    // 352 and 428, and the memory label begins at 504. In a window 1000 wide the label gets 1000 -
    // 504 - 10 = 486; it keeps at least 80 when there is less room.
    int x = layout.viewLeft;
    for (QPushButton* b : {undo_, redo_, menu_, paste_}) {
        b->setGeometry(x, layout.buttonsTop, kButtonWidth, kButtonHeight);
        x += kButtonWidth + kButtonGap;
    }
    patternBox_->setGeometry(layout.panelLeft, layout.panelTop, kPatternBoxWidth, kButtonHeight);
    memory_->setGeometry(x, layout.buttonsTop, std::max(80, width() - x - 10), kButtonHeight);
    setMinimumSize(layout.minimumClientWidth, layout.minimumClientHeight);
    PlaceToolBar(layout);
    SyncScrollBars();
}

// Copies the engine's scroll positions into the bars. Without an active plane there is nothing to
// measure, and the bars stay as they were.
void EditorWindow::SyncScrollBars() {
    const MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane)) {
        return;
    }
    const MapPlane& plane = editor.Active();
    // The maximum is the part that does not fit: a plane 4096 wide in a buffer of 800 scrolls from
    // 0 to 3296, and one smaller than the buffer gets 0. The range is set before the value because
    // setValue clamps to the current range. Signals are blocked, so that a copy of the engine's
    // state does not look like a change made by the person.
    const auto set = [](QScrollBar* bar, int maximum, int value, int page) {
        const QSignalBlocker blocker(bar);
        bar->setRange(0, std::max(0, maximum));
        bar->setPageStep(std::max(1, page));
        bar->setValue(value);
    };
    set(horizontal_, plane.PixelWidth() - editor.view.bufferWidth, editor.view.scrollX,
        editor.view.bufferWidth);
    set(vertical_, plane.PixelHeight() - editor.view.bufferHeight, editor.view.scrollY,
        editor.view.bufferHeight);
    set(panelBar_, MaxPanelScroll(), editor.view.panelScroll, editor.view.bufferHeight);
    // Hex mode puts the pattern box in the panel's place, and paintEvent leaves out the panel's
    // picture as well.
    panelBar_->setVisible(!Settings.modehexa.Enabled);
}

// Runs on actionTriggered, when Qt has already moved sliderPosition but not yet the bar's value;
// that is why sliderPosition is what goes to the engine. Qt sets the value from it once this
// returns, so the bars are synced from the event loop, where the engine's position is the last one
// written.
void EditorWindow::ScrollBarAction(QScrollBar* bar, int action) {
    ScrollAction scroll;
    // An action with no counterpart in the engine's ScrollAction is dropped.
    if (!ScrollActionOf(action, scroll)) {
        return;
    }
    if (bar == panelBar_) {
        ScrollPanel(scroll, bar->sliderPosition());
    } else {
        ScrollView(bar == horizontal_ ? ScrollAxis::Horizontal : ScrollAxis::Vertical, scroll,
                   bar->sliderPosition());
    }
    // The engine decides the position; the bar shows it at the next state read.
    QTimer::singleShot(0, this, [this] { SyncScrollBars(); });
}

// Brings the widgets in line with the engine's state, after input and at every tick. It therefore
// has to be cheap when nothing changed, and the requests it finds (plane, popup menu) are cleared
// as they are taken, so that each is carried out once.
void EditorWindow::ReadState() {
    MapEditor& editor = CurrentEditor();
    EditorWindowState& state = editor.window;
    // The close is queued, since this may be running inside an input handler. closing_ keeps later
    // ticks from queueing a second one; closeEvent clears it when the close is refused, so that a
    // new request counts again.
    if (state.closeRequested && !closing_) {
        closing_ = true;
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Has to come before the hex mode step below: the pattern box is filled only while it lacks
    // the focus, and that step gives it the focus and puts the caret at the end of the text.
    ShowTexts();
    undo_->setEnabled(state.undoEnabled);
    redo_->setEnabled(state.redoEnabled);
    paste_->setEnabled(state.pasteEnabled);
    const Qt::CursorShape shape = state.panCursor ? Qt::SizeAllCursor : Qt::ArrowCursor;
    // Set only on a change, as this runs at every tick.
    if (cursor().shape() != shape) {
        setCursor(shape);
    }
    const bool hex = Settings.modehexa.Enabled != 0;
    patternBox_->setVisible(hex);
    // shownHex_ is the mode seen at the last read. Focus moves only when the mode switches; moving
    // it at every tick would take the keys from whatever the person had chosen since.
    if (hex != shownHex_) {
        // Entering hex mode puts the caret at the end of the pattern; leaving it gives the keys
        // back to the view.
        shownHex_ = hex;
        if (hex) {
            patternBox_->setFocus();
            patternBox_->end(false);
        } else {
            setFocus();
        }
    }
    // A negative number means no request. It is cleared before the call, so that a request made
    // during SetActivePlane is not wiped out afterwards.
    if (state.activatePlaneRequest >= 0) {
        const int plane = state.activatePlaneRequest;
        state.activatePlaneRequest = -1;
        SetActivePlane(plane);
    }
    ApplyRequestedGeometry();
    // Created at the first need and then kept; from there on Sync makes it follow the state.
    if (!bits_ && editor.bits.visible) {
        bits_ = new BitsWindow(this);  // Bits.Show, or "Bits display" for the first time
    }
    if (bits_) {
        bits_->Sync();
    }
    if (specimen_) {
        specimen_->Sync();
    }
    if (budget_) {
        budget_->Sync();
    }
    // The controls' real positions are compared with the layout: if panelShownWidth goes from 200
    // to 240, the panel's bar is 40 pixels off and everything is placed again. Otherwise, or while
    // layoutZoom is 0, only the bars are synced. PlaceControls ends with that sync itself, hence
    // the else.
    if (editor.view.layoutZoom != 0 &&
        (CurrentLayout().buttonsTop != undo_->y() ||
         CurrentLayout().viewLeft + CurrentLayout().viewWidth != vertical_->x() ||
         CurrentLayout().panelLeft + editor.view.panelShownWidth != panelBar_->x())) {
        PlaceControls();
    } else {
        SyncScrollBars();
    }
    // Last, because the menu blocks until it is closed. The flag is cleared first: timers keep
    // running in the menu's own event loop and ShowPopupMenu calls ReadState again, so a flag
    // still set would open another menu.
    if (state.popupMenuRequested) {
        state.popupMenuRequested = false;
        ShowPopupMenu(QCursor::pos());
    }
}

// The title, "Mem:" text and hex pattern, each set only when it changed: this runs at every
// tick, and setting a text lays the control out again.
void EditorWindow::ShowTexts() {
    const MapEditor& editor = CurrentEditor();
    const QString title = FromEngine(editor.window.title);
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
    const QString memory = FromEngine(editor.window.memoryText);
    if (memory_->text() != memory) {
        memory_->setText(memory);
    }
    const QString pattern = FromEngine(HexPatternText(editor.currentPattern));
    // While the person types in the box its text is left alone; writing the engine's form of the
    // pattern over it would move the caret in mid-edit.
    if (!patternBox_->hasFocus() && patternBox_->text() != pattern) {
        patternBox_->setText(pattern);
    }
}

void EditorWindow::ApplyRequestedGeometry() {
    PlaceWindow(this, CurrentEditor().requestedGeometry);
}

// While maximised, the size and position kept are the ones the window returns to.
void EditorWindow::ReportGeometry() {
    WindowGeometry& geometry = CurrentEditor().window.geometry;
    geometry.maximised = isMaximized();
    if (geometry.maximised) {
        return;
    }
    // In Qt the width and height of a window leave out its frame, while x and y are the position
    // with the frame included.
    geometry.width = width();
    geometry.height = height();
    geometry.left = x();
    geometry.top = y();
}

// Only shows the pictures already held in viewImage_ and panelImage_; it computes no map content.
// With no editor open, the whole window is filled with the face colour.
void EditorWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const MapEditor& editor = CurrentEditor();
    const QColor face = palette().color(QPalette::Window);
    if (!editor.open) {
        painter.fillRect(rect(), face);
        return;
    }
    const PictureRects at = PicturesOf(CurrentLayout(), editor);
    const bool viewShown = !viewImage_.isNull();
    const bool panelShown = !panelImage_.isNull() && !Settings.modehexa.Enabled;
    // The window is opaque to Qt: the background is filled only around the pictures, so that a
    // frame's pixels are written once.
    QRegion around = event->region();
    if (viewShown) {
        around -= at.view;
    }
    if (panelShown) {
        around -= at.panel;
    }
    for (const QRect& part : around) {
        painter.fillRect(part, face);
    }
    // Smoothing applies only when PreciseZoom is on and the zoom is not 1; otherwise enlarged
    // pixels keep hard edges.
    const bool smooth = Settings.editor.PreciseZoom && Settings.editor.Zoom != 1.0;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    const auto show = [&painter](const QRect& to, const QImage& image) {
        if (image.size() == to.size()) {
            painter.drawImage(to.topLeft(), image);  // zoom 1: a plain copy
        } else {
            painter.drawImage(to, image);
        }
    };
    if (viewShown) {
        show(at.view, viewImage_);
    }
    if (panelShown) {
        show(at.panel, panelImage_);
    }
    painter.fillRect(at.splitter, palette().color(QPalette::Mid));
}

// The engine must learn the new size before PlaceControls, which reads the layout made from it. Qt
// may send a resize while no editor is open, and that one is ignored.
void EditorWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!CurrentEditor().open) {
        return;
    }
    SetClientSize(width(), EngineClientHeight());
    PlaceControls();
    ReportGeometry();
    RequestWholeFrame();
}

void EditorWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (CurrentEditor().open) {
        ReportGeometry();
    }
}

void EditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (specimen_) {
        specimen_->Sync();  // the specimen comes with the editor
    }
}

// CloseEditor returns false when the close is called off: the window then stays and its timer goes
// on. Once it is accepted, the timer stops so that no Frame runs for a closed editor. With no
// editor open the window closes without asking.
void EditorWindow::closeEvent(QCloseEvent* event) {
    if (CurrentEditor().open && !CloseEditor()) {
        closing_ = false;
        event->ignore();
        AfterDialog();  // the questions were answered with Cancel: back to the map
        return;
    }
    timer_->stop();
    event->accept();
}

// Positions go to the engine in this widget's coordinates. Unlike a key or a button, the call
// gives no WindowCommand to run; ReadState right after it picks up what the engine wants of the
// window.
void EditorWindow::mousePressEvent(QMouseEvent* event) {
    MouseButton button;
    if (!CurrentEditor().open || !ButtonOf(event->button(), button)) {
        return;
    }
    const QPoint at = event->position().toPoint();
    const uint64_t modals = modals_->Shown();
    MouseDown(button, at.x(), at.y(), ModifiersOf(event->modifiers()));
    ReadState();
    AfterInput(modals);
}

void EditorWindow::mouseReleaseEvent(QMouseEvent* event) {
    MouseButton button;
    if (!CurrentEditor().open || !ButtonOf(event->button(), button)) {
        return;
    }
    const QPoint at = event->position().toPoint();
    const uint64_t modals = modals_->Shown();
    MouseUp(button, at.x(), at.y(), ModifiersOf(event->modifiers()));
    ReadState();
    AfterInput(modals);
}

// Does not read the state back: moves come in large numbers, and the next tick does it.
void EditorWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!CurrentEditor().open) {
        return;
    }
    // captureMouse is the exception: while it is set, moves still go to the engine even if the
    // window is inactive.
    if (!isActiveWindow() && !CurrentEditor().window.captureMouse) {
        // An inactive window shows no brush preview (and so draws nothing while the mouse
        // passes over it); a click activates it and finds the mouse where it is.
        MouseLeave();
        return;
    }
    const QPoint at = event->position().toPoint();
    MouseMove(at.x(), at.y(), ModifiersOf(event->modifiers()));
}

// Qt sends this in place of the second press, so for the left button the engine gets down, up,
// double click, up.
void EditorWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!CurrentEditor().open || event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    const uint64_t modals = modals_->Shown();
    RunCommand(MouseDoubleClick(at.x(), at.y(), ModifiersOf(event->modifiers())));
    ReadState();
    AfterInput(modals);
}

void EditorWindow::wheelEvent(QWheelEvent* event) {
    if (!CurrentEditor().open) {
        return;
    }
    // A usual wheel notch is 120, so 240 gives 2 steps and -120 gives -1. The division drops the
    // rest: a delta of 60 gives 0 and the engine is not called.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        MouseWheel(steps, ModifiersOf(event->modifiers()));
        ReadState();
    }
    event->accept();
}

void EditorWindow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (CurrentEditor().open) {
        MouseLeave();
    }
}

// Needed because Qt sends a widget no Leave event when the mouse moves onto one of its children.
// The filter only watches: the control still gets its Enter event.
bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && CurrentEditor().open) {
        MouseLeave();  // onto one of the window's controls
    }
    return QWidget::eventFilter(watched, event);
}

// The base class runs first, then three changes matter to an open editor: losing activation,
// maximising or restoring, and a new palette, whose face colour the engine needs for the
// background.
void EditorWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && CurrentEditor().open && !isActiveWindow()) {
        MouseLeave();  // an inactive window shows no brush preview, and so draws nothing
    }
    if (event->type() == QEvent::WindowStateChange && CurrentEditor().open) {
        ReportGeometry();
    }
    if (event->type() == QEvent::PaletteChange && CurrentEditor().open) {
        const QColor face = palette().color(QPalette::Window);
        CurrentEditor().view.background = 0xFF000000u | (face.rgb() & 0xFFFFFFu);
    }
}

// Carries out what the engine leaves to the window, whether it came from a key, a button, a double
// click or the popup menu. The dialogs block until they are closed. Reading the state back is left
// to the callers.
void EditorWindow::RunCommand(WindowCommand command) {
    switch (command) {
        case WindowCommand::None:
            return;
        case WindowCommand::PopupMenu:
            ShowPopupMenu(QCursor::pos());
            return;
        case WindowCommand::ObjectParameters:
            ShowObjectParametersDialog(this);
            return;
        case WindowCommand::AddBackground: {
            if (!MayAddBackground()) {
                return;
            }
            // `names` is filled in the order of `choices`, so an index into one is valid for the
            // other. Filtering or sorting only one of them would add the wrong element.
            const std::vector<int> choices = BackgroundChoices();
            QStringList names;
            for (int element : choices) {
                names << FromEngine(Project[element].name);
            }
            QInputDialog dialog(this);
            dialog.setObjectName("selectBackground");
            dialog.setWindowTitle("Select a background map...");
            dialog.setLabelText("Map or list:");
            dialog.setComboBoxItems(names);
            dialog.setComboBoxEditable(false);
            if (dialog.exec() != QDialog::Accepted) {
                return;
            }
            const qsizetype at = names.indexOf(dialog.textValue());
            // indexOf gives -1 for a text not in the list, which as a size_t would be a huge
            // index.
            if (at >= 0) {
                AddBackground(choices[size_t(at)]);
            }
            return;
        }
        case WindowCommand::ScriptPrompt:
        case WindowCommand::Help:
        case WindowCommand::UserHelp:
            // These belong to whoever made the window; without a forward function they do nothing.
            if (forward_) {
                forward_(command);
            }
            return;
        case WindowCommand::ToggleSpecimen:
            ToggleSpecimenWindow();
            return;
        case WindowCommand::Options:
            RunEditorOptions(this);
            return;
    }
}

namespace {
// Fills the menu, calling itself for each item with children. Such an item only opens its submenu
// and never reaches `chosen`.
void AddItems(QMenu* menu, const std::vector<PopupItem>& items,
              const std::function<void(const PopupItem&)>& chosen) {
    for (const PopupItem& item : items) {
        if (!item.children.empty()) {
            QMenu* sub = menu->addMenu(FromEngine(item.text));
            sub->menuAction()->setCheckable(item.checked);
            sub->menuAction()->setChecked(item.checked);
            sub->setEnabled(item.enabled);
            AddItems(sub, item.children, chosen);
            continue;
        }
        QAction* action = menu->addAction(FromEngine(item.text));
        // Only a checked item is made checkable, so the others show no empty check box.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        // The lambda holds its own copies of the item and of `chosen`, as it runs later, when the
        // loop's references are gone. The menu as context ends the connection together with it.
        QObject::connect(action, &QAction::triggered, menu, [item, chosen] { chosen(item); });
    }
}
}  // namespace

// The click only records the item; it is run after exec has returned, so that a dialog it opens
// does not sit inside the menu's event loop. If the menu is dismissed `picked` stays empty, but
// the state is read back all the same.
void EditorWindow::ShowPopupMenu(const QPoint& at) {
    QMenu menu(this);
    menu.setObjectName("editorPopupMenu");
    std::optional<PopupItem> picked;
    AddItems(&menu, EditorPopupMenu(), [&picked](const PopupItem& item) { picked = item; });
    menu.exec(at);
    if (picked) {
        RunPopupItem(*picked);
    }
    ReadState();
    AfterDialog();
}

// ChoosePopupItem gets the item first; false means that nothing is left for the window to do. The
// branches below open the dialogs and windows, and an action without a branch ends here quietly.
void EditorWindow::RunPopupItem(const PopupItem& item) {
    if (!ChoosePopupItem(item)) {
        return;
    }
    if (item.action == PopupAction::AddBackground) {
        // Goes through RunCommand, so that the menu and the Ctrl+M command share one check and one
        // selection dialog.
        RunCommand(WindowCommand::AddBackground);
    } else if (item.action == PopupAction::PlaneProperties) {
        ShowPlaneProperties(item.plane, this);
    } else if (item.action == PopupAction::Links) {
        ShowLinksDialog(this);
    } else if (item.action == PopupAction::Options) {
        RunEditorOptions(this);
    } else if (item.action == PopupAction::Operations) {
        ShowOperationsDialog(this);
    } else if (item.action == PopupAction::Moving) {
        ShowBlocksCopyDialog(this);
    } else if (item.action == PopupAction::ToggleBits) {
        ShowBitsWindow();  // the window follows at the next state read
    } else if (item.action == PopupAction::ExportTmx) {
        ExportEditorPlanesWithDialog();
    }
}
