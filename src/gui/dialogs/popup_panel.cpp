// The small borderless panel that platform pages and the preview "Options" buttons open beside
// the control that asked. It is a Qt popup: a click outside closes it, as does losing
// activation; Enter and Escape both act as OK.
#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/dialogs/dialogs.h"

namespace {
class PopupFrame : public QFrame {
  public:
    explicit PopupFrame(QWidget* anchor) : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint) {
        setObjectName("popupPanel");
        setFrameShape(QFrame::StyledPanel);
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    QEventLoop loop;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                close();
                return;
            default:
                QFrame::keyPressEvent(event);
        }
    }
    void hideEvent(QHideEvent* event) override {
        QFrame::hideEvent(event);
        loop.quit();
    }
};

// Below and to the right of the anchor's corner, moved left or up to stay on its screen.
QPoint PanelPosition(QWidget* anchor, QSize size) {
    QPoint corner = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    QScreen* screen = anchor && anchor->screen() ? anchor->screen() : QApplication::primaryScreen();
    if (!screen) {
        return corner;
    }
    QRect area = screen->availableGeometry();
    int x = std::min(corner.x(), area.right() - size.width());
    int y = std::min(corner.y(), area.bottom() - size.height());
    return QPoint(std::max(x, area.left()), std::max(y, area.top()));
}
}  // namespace

void PopupPanel(QWidget* anchor, QWidget* content, const std::function<void()>& onClose) {
    PopupFrame panel(anchor);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(content);
    panel.adjustSize();
    panel.move(PanelPosition(anchor, panel.sizeHint()));
    panel.setWindowOpacity(0.0);
    auto* fade = new QPropertyAnimation(&panel, "windowOpacity", &panel);
    fade->setDuration(150);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    panel.show();
    fade->start();
    if (QWidget* first = content->nextInFocusChain(); first && first != content) {
        first->setFocus();
    }
    panel.loop.exec();
    if (onClose) {
        onClose();
    }
}
