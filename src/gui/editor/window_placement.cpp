// The editor object names a member `slots`, which Qt defines away as a keyword: it comes before
// any Qt header.
#include "editor/editor.h"

#include "gui/editor/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "editor/window_placement.h"

namespace {
std::vector<MonitorArea> Monitors() {
    std::vector<MonitorArea> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        monitors.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return monitors;
}
}  // namespace

bool PlaceWindow(QWidget* window, WindowGeometry& request, bool takeSize) {
    if (!request.requested) {
        return false;
    }
    request.requested = false;
    const WindowPlacement placement = PlacementOf(request, Monitors());
    if (window->isMaximized() && (placement.resize || placement.move) && !placement.maximise) {
        window->showNormal();
    }
    if (placement.resize && takeSize) {
        window->resize(request.width, request.height);
    }
    if (placement.move) {
        window->move(request.left, request.top);
    }
    if (placement.maximise) {
        // The size and position given stay the ones the window returns to.
        window->showMaximized();
    }
    return placement.move;
}
