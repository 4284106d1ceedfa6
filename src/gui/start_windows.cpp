/*
 * Creates and shows two parentless top-level windows, both centred on the primary screen. The busy
 * window belongs to the caller, while a Splash closes and deletes itself by timer or click. Both
 * clear WA_QuitOnClose, so closing either one does not end the application.
 */
#include "gui/start_windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kSplashWidth = 480;
constexpr int kSplashHeight = 272;
constexpr int kSplashMilliseconds = 3000;

// The window needs its final size before this call, since half of the leftover space becomes the
// offset: in an area 1920 wide, the 480 wide splash starts 720 from the left.
void CentreOnScreen(QWidget* window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect area = screen->availableGeometry();
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}

class Splash : public QWidget {
  public:
    explicit Splash(const QPixmap& image)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          image_(image) {
        setAttribute(Qt::WA_DeleteOnClose);
        // The program ends with its main window, whether or not the splash is still up.
        setAttribute(Qt::WA_QuitOnClose, false);
        setFixedSize(kSplashWidth, kSplashHeight);
        // The splash is the timer's context object, so a click that deletes it first also cancels
        // the pending close.
        QTimer::singleShot(kSplashMilliseconds, this, &QWidget::close);
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, image_); }
    void mousePressEvent(QMouseEvent*) override { close(); }

  private:
    QPixmap image_;
};
}  // namespace

QWidget* ShowBusyWindow() {
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setWindowTitle("Tessellatrix");
    window->setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel("Busy. Please wait while operating...", window));
    window->adjustSize();
    CentreOnScreen(window);
    window->show();
    // The event loop may not be running yet, so pending paint events are handled here; user input
    // stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return window;
}

QWidget* ShowSplash(const QString& imagePath) {
    if (imagePath.isEmpty()) {
        return nullptr;
    }
    QPixmap image(imagePath);
    if (image.isNull() || image.width() == 0) {
        return nullptr;
    }
    auto* splash = new Splash(image);
    CentreOnScreen(splash);
    splash->show();
    return splash;
}
