#include "gui/main_window.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Tessellatrix");
    resize(800, 600);
}
