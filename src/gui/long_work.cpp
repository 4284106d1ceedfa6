#include "gui/long_work.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "gui/engine_text.h"

namespace {
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}
}  // namespace

LongWork::LongWork(QProgressBar* bar, QPushButton* stop, std::function<void(bool)> busyText,
                   QObject* parent)
    : QObject(parent), bar_(bar), stop_(stop), busyText_(std::move(busyText)) {
    bar_->hide();
    stop_->hide();
    connect(stop_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
}

LongWork::~LongWork() {
    if (depth_ > 0) {
        qApp->removeEventFilter(this);
    }
}

void LongWork::Run(const std::function<void()>& work) {
    Begin();
    work();
    End();
}

void LongWork::Begin() {
    // Only the outermost call sees 0 here. A nested one just counts, so it does not clear a Stop
    // that was already pressed.
    if (depth_++ > 0) {
        return;
    }
    stopRequested_ = false;
    qApp->installEventFilter(this);
    busyText_(true);
    // An empty range shows a moving bar without a percentage until a report gives a total.
    bar_->setRange(0, 0);
    bar_->setValue(0);
    // Draw the busy text now: the work may not report before it ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LongWork::End() {
    if (depth_ == 0 || --depth_ > 0) {
        return;
    }
    qApp->removeEventFilter(this);
    bar_->hide();
    stop_->hide();
    stop_->setEnabled(true);
    busyText_(false);
}

void LongWork::EndWhenIdle() {
    QTimer::singleShot(0, this, [this] {
        // Report pumps timers too, so this one can fire while the work is still inside a report.
        // It then arms itself again and waits for a turn outside.
        if (reporting_ > 0) {
            EndWhenIdle();
            return;
        }
        if (implicit_) {
            implicit_ = false;
            End();
        }
    });
}

bool LongWork::Report(const std::string& what, long long done, long long total) {
    if (depth_ == 0) {
        implicit_ = true;
        Begin();
        EndWhenIdle();
    }
    ++reporting_;
    bar_->show();
    stop_->show();
    stop_->setEnabled(!stopRequested_);
    bar_->setFormat(FromEngine(what) + " %p%");
    FitBarToText();
    if (total > 0) {
        bar_->setRange(0, 1000);
        bar_->setValue(static_cast<int>(std::min(done, total) * 1000 / total));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --reporting_;
    return !stopRequested_;
}

void LongWork::FitBarToText() {
    // The bar is never narrower than its text at its widest ("100%"), so the text is never cut;
    // in a narrow window the panel scrolls instead.
    QString widest = bar_->format();
    widest.replace("%p", "100");
    const int frame = bar_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, bar_);
    bar_->setMinimumWidth(bar_->fontMetrics().horizontalAdvance(widest) + 2 * frame + 24);
}

bool LongWork::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches a window first and is then handed to its widgets: it is judged there.
    if (!IsInput(event->type()) || watched->isWindowType()) {
        return false;
    }
    if (stop_ && watched == stop_.data() && event->type() != QEvent::Close) {
        return false;
    }
    // A box or dialog that the work itself opens (an error, a question, a file to choose) must
    // be answerable, or the work could never go on.
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window()->isModal()) {
        return false;
    }
    // A close event starts out accepted, and Qt would close the widget even though the filter
    // swallowed the event.
    if (event->type() == QEvent::Close) {
        event->ignore();
    }
    return true;
}
