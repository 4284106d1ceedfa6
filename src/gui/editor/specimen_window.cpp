// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/specimen_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "editor/specimen.h"
#include "gui/editor/scroll_bar_action.h"
#include "gui/editor/target_image.h"
#include "gui/editor/window_placement.h"

namespace {
// The specimen's render target starts at 256 x 256; the window starts with that client area.
constexpr int kStartClientSize = 256;
constexpr int kAutoScrollPeriod = 100;
constexpr int kGapFromEditor = 8;
}  // namespace

SpecimenWindow::SpecimenWindow(QWidget* editor)
    : QWidget(editor, Qt::Tool),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      autoScroll_(new QTimer(this)) {
    setObjectName("specimenWindow");
    setWindowTitle("Specimen map");
    // Showing it with the editor leaves the keys with the editor.
    setAttribute(Qt::WA_ShowWithoutActivating);
    horizontal_->setObjectName("specimenHorizontalBar");
    vertical_->setObjectName("specimenVerticalBar");
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar](int action) { ScrollBarAction(bar, action); });
    }
    autoScroll_->setInterval(kAutoScrollPeriod);
    connect(autoScroll_, &QTimer::timeout, this, &SpecimenWindow::AutoScroll);
    resize(kStartClientSize + BarThickness(), kStartClientSize + BarThickness());
}

int SpecimenWindow::BarThickness() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QRect SpecimenWindow::ClientArea() const {
    return QRect(0, 0, std::max(width() - BarThickness(), 1),
                 std::max(height() - BarThickness(), 1));
}

void SpecimenWindow::Sync() {
    MapEditor& editor = CurrentEditor();
    if (!editor.open) {
        return;
    }
    if (PlaceWindow(this, editor.specimen.requested)) {
        placed_ = true;
    }
    ReportGeometry();  // also when hidden, so the state script keeps where it is
    const bool wanted = SpecimenWindowWanted() && parentWidget()->isVisible();
    if (wanted != isVisible()) {
        if (wanted && !placed_) {
            PlaceBesideEditor();
        }
        setVisible(wanted);
        ReportGeometry();
    }
    if (isVisible()) {
        SyncBars();
        // The planes change only through the program's own windows: drawn again with the
        // editor's whole frames (a tick that drew none changed nothing the planes show), which
        // stop while the program has no focus. The window's own input repaints it itself.
        if (QApplication::activeWindow() && editor.view.schedule.wholeFrame) {
            update();
        }
    }
}

// Until it has a place (given, or taken at its first showing) the window reports nothing, so
// the state script does not pin it where it never was.
void SpecimenWindow::ReportGeometry() {
    if (!placed_) {
        return;
    }
    SpecimenState& specimen = CurrentEditor().specimen;
    specimen.width = width();
    specimen.height = height();
    specimen.left = x();
    specimen.top = y();
}

void SpecimenWindow::PlaceBars() {
    const QRect client = ClientArea();
    const int thickness = BarThickness();
    horizontal_->setGeometry(0, client.height(), client.width(), thickness);
    vertical_->setGeometry(client.width(), 0, thickness, client.height());
}

void SpecimenWindow::SyncBars() {
    const SpecimenState& specimen = CurrentEditor().specimen;
    const auto set = [](QScrollBar* bar, int cells, int visible, int value) {
        const QSignalBlocker blocker(bar);
        bar->setRange(0, std::max(cells - visible, 0));
        bar->setPageStep(std::max(visible, 1));
        bar->setValue(value);
    };
    set(horizontal_, specimen.widthCells, specimen.visibleColumns, specimen.scrollX);
    set(vertical_, specimen.heightCells, specimen.visibleRows, specimen.scrollY);
}

void SpecimenWindow::ScrollBarAction(QScrollBar* bar, int action) {
    if (!CurrentEditor().open) {
        return;
    }
    ScrollAction scroll;
    if (!ScrollActionOf(action, scroll)) {
        return;
    }
    ScrollSpecimen(bar == horizontal_ ? ScrollAxis::Horizontal : ScrollAxis::Vertical, scroll,
                   bar->sliderPosition());
    // The engine decides the position; the bar shows it once its own step is done.
    QTimer::singleShot(0, this, [this] {
        if (CurrentEditor().open) {
            SyncBars();
        }
    });
    update();
}

void SpecimenWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!CurrentEditor().open) {
        return;
    }
    DrawSpecimen();
    const QRect client = ClientArea();
    CopyTargetToImage(CurrentEditor().specimen.target, client.width(), client.height(), image_);
    if (!image_.isNull()) {
        painter.drawImage(0, 0, image_);
    }
    // The corner between the two bars.
    const int thickness = BarThickness();
    painter.fillRect(QRect(client.width(), client.height(), thickness, thickness),
                     palette().color(QPalette::Window));
}

void SpecimenWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceBars();
    if (!CurrentEditor().open) {
        return;
    }
    const QRect client = ClientArea();
    ResizeSpecimen(client.width(), client.height());
    ReportGeometry();
    SyncBars();
}

void SpecimenWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (CurrentEditor().open && isVisible()) {
        placed_ = true;
        ReportGeometry();
    }
}

// Shown for the first time without a position of its own: beside the editor, within the
// editor's screen.
void SpecimenWindow::PlaceBesideEditor() {
    placed_ = true;
    const QRect editor = parentWidget()->frameGeometry();
    QPoint at(editor.right() + 1 + kGapFromEditor, editor.top());
    if (const QScreen* screen = parentWidget()->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - height())));
    }
    move(at);
}

void SpecimenWindow::closeEvent(QCloseEvent* event) {
    if (CurrentEditor().open) {
        CloseSpecimenWindow();
    }
    event->accept();  // hidden, not destroyed: it lives as long as the editor
}

// The editor's keys work from here too: a piece picked, Ctrl+Z or Ctrl+P need no click back.
void SpecimenWindow::keyPressEvent(QKeyEvent* event) {
    QCoreApplication::sendEvent(parentWidget(), event);
}

void SpecimenWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!CurrentEditor().open || dragButton_ != Qt::NoButton ||
        (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) ||
        !ClientArea().contains(at)) {
        return;
    }
    dragButton_ = event->button();
    SpecimenButtonDown(at.x(), at.y());
    sinceScroll_.start();
    autoScroll_->start();
    update();
}

void SpecimenWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!CurrentEditor().open || dragButton_ == Qt::NoButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    SpecimenMouseMove(at.x(), at.y());
    update();
}

void SpecimenWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != dragButton_) {
        return;
    }
    dragButton_ = Qt::NoButton;
    autoScroll_->stop();
    if (!CurrentEditor().open) {
        return;
    }
    const QPoint at = event->position().toPoint();
    SpecimenButtonUp(at.x(), at.y());
    SyncBars();
    update();
}

// The wheel scrolls a line (2 cells) a notch, down and up, or across with Shift.
void SpecimenWindow::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (!CurrentEditor().open || notches == 0 || dragButton_ != Qt::NoButton) {
        event->accept();
        return;
    }
    const int cells = -notches * kSpecimenLineCells;
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        ScrollSpecimenBy(cells, 0);
    } else {
        ScrollSpecimenBy(0, cells);
    }
    SyncBars();
    update();
    event->accept();
}

void SpecimenWindow::AutoScroll() {
    if (!CurrentEditor().open) {
        autoScroll_->stop();
        return;
    }
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    SpecimenAutoScroll(int32_t(sinceScroll_.restart()), shift);
    SyncBars();
    update();
}
