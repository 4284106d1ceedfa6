// Entry point of the desktop module, called by the executable once the engine has started and
// loaded the project.
#include <QApplication>
#include <QMainWindow>

#include "gui/main_window.h"

extern "C" int TessellatrixDesktopMain(int argc, char** argv) {
    QApplication application(argc, argv);
    MainWindow window;
    window.show();
    return application.exec();
}
