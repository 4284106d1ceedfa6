// The desktop's watch on the open project's files: a file watcher on the project file, its
// elements' files and the project's folder. A change is only the trigger: the engine's stamps
// decide what another run changed (app/outside_changes.h), and the window then shows the project
// or the element previews as they are now. Owned by the main window.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class MainWindow;

class OutsideWatch : public QObject {
    Q_OBJECT
  public:
    explicit OutsideWatch(MainWindow* window);
    ~OutsideWatch() override;

    // After the project was loaded, opened, made new or saved elsewhere: follows it (the
    // desktop's writes take the folder's lock from now on) and watches its files.
    void Follow();
    // Looks at the files again once the window is idle (a watcher signal, the editor closed).
    void CheckSoon();
    // Looks now. Deferred while long work runs or a box is open: the engine is busy then.
    void Check();

    QFileSystemWatcher& Watcher() { return watcher_; }

  private:
    void WatchFollowedFiles();

    MainWindow* window_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    bool checking_ = false;
};
