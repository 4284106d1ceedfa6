// The editor window's drawing as a person meets it: after a dialog the map has the focus and its
// new picture at once; an idle window repaints nothing, a resting brush preview only its cell;
// the preview goes when the mouse leaves; a zoom repaints the whole window; Ctrl+F fits the map;
// the bits window and the zoom come back as they were at closing.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QRegion>

#include "base/settings.h"
#include "editor/view_zoom.h"
#include "gui/editor/bits_window.h"
#include "gui/editor_window_fixture.h"

namespace {
using EditorRefreshGui = EditorWindowGui;

// The union of the regions painted on a widget while it watches.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Types a zoom into the editor options' View page and presses Ok.
void TypeZoom(QWidget* dialog, const QString& zoom) {
    if (auto* edit = Child<QLineEdit>(dialog, "zoom")) {
        edit->setText(zoom);
    }
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        buttons->button(QDialogButtonBox::Ok)->click();
    }
}

// The mouse moved to `to` over the editor, no button held.
void MoveMouse(EditorWindow* editor, QPoint to) {
    const QPointF at(to);
    QMouseEvent move(QEvent::MouseMove, at, editor->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(editor, &move);
}

// Runs `frames` timer frames, letting the window paint after each.
void RunFrames(EditorWindow* editor, int frames) {
    for (int i = 0; i < frames; ++i) {
        editor->Frame();
        QTest::qWait(2);
    }
}

// The zoom typed into a dialog the editor opens, and the buffer width the view then shows.
struct DialogCase {
    const char* name;
    std::function<void(EditorWindow*)> open;  // opens the dialog, which the act closes
    const char* dialog;
    std::function<void(QWidget*)> act;
    double zoom;
};

TEST_F(EditorRefreshGui, AfterADialogTheMapHasTheFocusAndItsNewPictureAtOnce) {
    const DialogCase cases[] = {
        {"options (Ctrl+Space)",
         [](EditorWindow* editor) { QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier); },
         "editorOptionsDialog", [](QWidget* dialog) { TypeZoom(dialog, "2"); }, 2.0},
        {"script prompt (Ctrl+I), a dialog of the main window",
         [](EditorWindow* editor) { QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier); },
         "scriptPrompt",
         [](QWidget* prompt) {
             prompt->findChild<QPlainTextEdit*>()->setPlainText("Editor.Zoom = 3");
             qobject_cast<QDialog*>(prompt)->accept();
         },
         3.0},
        {"options from the popup menu",
         [](EditorWindow* editor) { ChooseFromPopup(editor, {"Options..."}); },
         "editorOptionsDialog", [](QWidget* dialog) { TypeZoom(dialog, "1.5"); }, 1.5},
    };
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    for (const DialogCase& c : cases) {
        WhenShown(c.dialog, c.act);
        c.open(editor);
        // No frame has run since: the window drew the new picture itself.
        EXPECT_EQ(Settings.editor.Zoom, c.zoom) << c.name;
        EXPECT_EQ(editor->ViewImage().width(), int(CurrentLayout().viewWidth / c.zoom)) << c.name;
        // The activation comes back through the window system's events.
        EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->isActiveWindow(); }, 1000)) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), editor) << c.name;
    }
}

TEST_F(EditorRefreshGui, AnIdleWindowPaintsNothingAndARestingPreviewOnlyItsCell) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    CurrentEditor().messages.Clear();
    MoveMouse(editor, QPoint(2, 2));  // outside the view
    RunFrames(editor, 3);
    {
        PaintWatch watch(editor);
        RunFrames(editor, 20);
        EXPECT_EQ(watch.paints, 0);
    }
    MoveMouse(editor, ViewPointOfCell(2, 1));
    RunFrames(editor, 2);
    PaintWatch watch(editor);
    // The preview pulses: it is drawn again each time its level has moved a step (tens of ms).
    for (int i = 0; i < 400 && watch.paints < 2; ++i) {
        RunFrames(editor, 1);
    }
    EXPECT_GE(watch.paints, 2);
    const QRect cell(ViewPointOfCell(2, 1) - QPoint(4, 4), QSize(8, 8));
    EXPECT_TRUE(watch.painted.boundingRect().contains(cell));
    EXPECT_LE(watch.painted.boundingRect().width(), 8 + 4);
    EXPECT_LE(watch.painted.boundingRect().height(), 8 + 4);

    // Another window of the program active: the mouse over the map shows no preview.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    MoveMouse(editor, ViewPointOfCell(3, 1));
    RunFrames(editor, 3);
    EXPECT_FALSE(CurrentEditor().view.mouseInView);
    PaintWatch inactive(editor);
    RunFrames(editor, 20);
    EXPECT_EQ(inactive.paints, 0);
}

TEST_F(EditorRefreshGui, TheBrushPreviewGoesWhenTheMouseLeavesTheView) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    CurrentEditor().messages.Clear();
    QTest::mouseClick(editor, Qt::LeftButton, {}, PanelPointOfBlock(6));
    MoveMouse(editor, QPoint(2, 2));
    RunFrames(editor, 2);
    const QPoint at = ViewPointOfCell(1, 1) - QPoint(kViewLeft, kViewTop);
    const QRgb without = editor->ViewImage().pixel(at);
    MoveMouse(editor, ViewPointOfCell(1, 1));
    RunFrames(editor, 2);
    EXPECT_NE(editor->ViewImage().pixel(at), without);  // block 6 previewed over block 1
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(editor, &leave);
    RunFrames(editor, 2);
    EXPECT_EQ(editor->ViewImage().pixel(at), without);
}

TEST_F(EditorRefreshGui, AZoomRepaintsTheWholeWindowSoNoStripOfTheOldPanelStays) {
    // 32-pixel blocks: at 200 % the panel shows two blocks in 128 pixels, at 250 % one in 80,
    // and its scroll bar moves left over only 16 of the 48 pixels it leaves.
    WritePng(dir / "large.png", 128, 64, EightTiles);
    ASSERT_TRUE(RunConversionCommand("-tset src=large tdim=32"));
    EditorWindow* editor = OpenFromEditButton(FindElement(TYPE_MAP, "large"));
    ASSERT_NE(editor, nullptr);
    CtrlWheelUp(editor);
    CtrlWheelUp(editor);
    RunFrames(editor, 2);
    const QRect oldPanel(CurrentLayout().panelLeft, CurrentLayout().panelTop,
                         CurrentEditor().view.panelShownWidth, CurrentLayout().panelHeight);
    PaintWatch watch(editor);
    CtrlWheelUp(editor);
    RunFrames(editor, 2);
    EXPECT_EQ(Settings.editor.Zoom, 2.5);
    EXPECT_LT(CurrentEditor().view.panelShownWidth + 16, oldPanel.width());
    EXPECT_TRUE(watch.painted.contains(oldPanel));
    EXPECT_TRUE(watch.painted.contains(editor->rect()));
}

TEST_F(EditorRefreshGui, CtrlFAndThePopupMenuFitTheMapToTheWindow) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    // The 8 x 4 map of 8-pixel blocks is 64 x 32 pixels: the largest zoom, 4.
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Settings.editor.Zoom, 4.0);
    editor->resize(editor->width() + 300, editor->height() + 200);
    CtrlWheelUp(editor);  // already 4: nothing
    Settings.editor.Zoom = 1.0;
    ChooseFromPopup(editor, {"Zoom to fit\t   Ctrl+F"});
    EXPECT_EQ(Settings.editor.Zoom, FitZoom());
    EXPECT_GE(CurrentEditor().view.bufferWidth, 64);
    EXPECT_EQ(editor->ViewImage().width(), CurrentEditor().view.bufferWidth);
}

TEST_F(EditorRefreshGui, TheBitsWindowAndTheZoomComeBackAsTheyWereAtClosing) {
    Settings.system.saveMapsParamsAuto = 1;  // the state is written at every closing
    const auto reopen = [this](EditorWindow*& editor) {
        editor->close();
        QTest::qWait(0);
        ASSERT_FALSE(CurrentEditor().open);
        editor = OpenFromEditButton();
        ASSERT_NE(editor, nullptr);
    };
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    ChooseFromPopup(editor, {"Tools...", "Bits display"});
    ASSERT_NE(editor->Bits(), nullptr);
    ASSERT_TRUE(editor->Bits()->isVisible());
    CtrlWheelUp(editor);
    reopen(editor);
    ASSERT_NE(editor->Bits(), nullptr);
    EXPECT_TRUE(editor->Bits()->isVisible());
    EXPECT_EQ(Settings.editor.Zoom, 1.5);
    // Hidden at closing: it stays hidden, though the state script still names its bits.
    ChooseFromPopup(editor, {"Tools...", "Bits display"});
    ASSERT_FALSE(editor->Bits()->isVisible());
    reopen(editor);
    EXPECT_TRUE(editor->Bits() == nullptr || !editor->Bits()->isVisible());
    EXPECT_FALSE(CurrentEditor().bits.visible);
}
}  // namespace
