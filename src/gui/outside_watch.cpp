#include "gui/outside_watch.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "app/outside_changes.h"
#include "gui/element_panel.h"
#include "gui/engine_text.h"
#include "gui/long_work.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "project/elements.h"

namespace {
// A make run writes several files one after the other: they are looked at together.
constexpr int kSettleMs = 150;
}  // namespace

OutsideWatch::OutsideWatch(MainWindow* window) : QObject(window), window_(window) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &OutsideWatch::Check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &OutsideWatch::CheckSoon);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &OutsideWatch::CheckSoon);
}

OutsideWatch::~OutsideWatch() {
    StopFollowingProject();
}

void OutsideWatch::Follow() {
    FollowProject();
    SetLookAgainRequest([this] { CheckSoon(); });
    WatchFollowedFiles();
}

void OutsideWatch::CheckSoon() {
    settle_.start();
}

void OutsideWatch::Check() {
    if (checking_ || window_->Work()->Busy() || QApplication::activeModalWidget()) {
        CheckSoon();
        return;
    }
    checking_ = true;
    OutsideChanges changes = FindOutsideChanges();
    // The selected element is shown again after a reload, found by its type and name.
    ProjectTree* tree = window_->Tree();
    const int selected = tree->RecordOf(tree->currentItem());
    const std::optional<Element> shown =
        selected >= 0 ? std::optional<Element>(Project[selected]) : std::nullopt;
    bool reloaded = false;
    QString said;
    if (changes.project) {
        switch (HandleProjectChangedOutside()) {
            case ProjectOutcome::Reloaded:
                reloaded = true;
                said = "The project was changed by another run: loaded again";
                break;
            case ProjectOutcome::Kept:
                said = "The project was changed by another run: its new elements were added";
                break;
            case ProjectOutcome::Waiting:
                said =
                    "The project was changed by another run: it is loaded again when the map "
                    "editor closes";
                break;
        }
    }
    // A reload has read every element again; the indices found before it mean nothing now.
    if (!reloaded) {
        for (int element : changes.elements) {
            HandleElementChangedOutside(element);
        }
    }
    const int again = shown ? FindElement(shown->Type(), shown->name) : -1;
    if (reloaded && again >= 0 && tree->ItemOf(again)) {
        tree->setCurrentItem(tree->ItemOf(again));
    }
    if (reloaded || !changes.elements.empty()) {
        window_->Panel()->Refresh();
    }
    // After the panel's own text, which the refresh has set.
    if (!said.isEmpty()) {
        window_->SetStatusText(said);
    }
    WatchFollowedFiles();
    checking_ = false;
}

void OutsideWatch::WatchFollowedFiles() {
    // Files replaced by a rename (our safe writes, many editors) are new files: the watch on the
    // old one has ended, so every watch is set again.
    QStringList old = watcher_.files() + watcher_.directories();
    if (!old.isEmpty()) {
        watcher_.removePaths(old);
    }
    QStringList paths;
    for (const std::string& file : FollowedFiles()) {
        QString path = FromPath(file);
        if (QFileInfo::exists(path)) {
            paths << path;
        }
        // The folder shows files that appear (a project file written for the first time).
        QString folder = QFileInfo(path).absolutePath();
        if (!paths.contains(folder) && QFileInfo(folder).isDir()) {
            paths << folder;
        }
    }
    if (paths.isEmpty()) {
        paths << QDir::currentPath();
    }
    watcher_.addPaths(paths);
}
