// Entry point of the desktop module, called by the executable in the interactive mode. The
// engine is started here, once the busy window shows that the project is loading.
#include <QApplication>
#include <QPointer>
#include <clocale>
#include <memory>

#include "app/window_commands.h"
#include "base/host.h"
#include "base/install_paths.h"
#include "gui/desktop_host.h"
#include "gui/dialogs/dialogs.h"
#include "gui/engine_text.h"
#include "gui/main_window.h"
#include "gui/start_windows.h"

extern "C" int TessellatrixDesktopMain(int argc, char** argv) {
    QApplication application(argc, argv);
    // Qt takes the whole locale from the environment; the engine reads and writes numbers in
    // the C locale ("1.5", never "1,5"), in the project file above all.
    std::setlocale(LC_NUMERIC, "C");
    application.setApplicationName("Tessellatrix");
    DesktopHost host;
    SetHost(&host);
    std::unique_ptr<QWidget> busy(ShowBusyWindow());
    StartDesktopSession(std::vector<std::string>(argv + 1, argv + argc));
    QPointer<QWidget> splash = ShowSplash(FromPath(SplashImagePath()));
    int status = 0;
    {
        MainWindow window;
        host.SetOwner(&window);
        host.SetProgressSink([&window](const std::string& what, long long done, long long total) {
            return window.ReportProgress(what, done, total);
        });
        host.SetNoticeSink([&window](const std::string& text) { window.ShowNotice(text); });
        InstallDialogHooks();
        window.show();
        if (splash) {
            splash->raise();  // in front of the main window while it lives
        }
        window.Start();
        busy.reset();
        status = application.exec();
        host.SetProgressSink(nullptr);
        host.SetNoticeSink(nullptr);
    }
    SetHost(nullptr);
    return status;
}
