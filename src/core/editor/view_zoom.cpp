#include "editor/view_zoom.h"

#include <algorithm>
#include <cmath>

#include "base/settings.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/pixel_math.h"

namespace {
constexpr double kSmallestFit = 0.25;  // the view draws no smaller (editor_input.cpp)
constexpr double kLargestFit = 4.0;    // the wheel's largest zoom
constexpr double kZoomStep = 0.01;     // the state script keeps two decimals

// Whether the view, viewSize client pixels across, shows `pixels` map pixels at `zoom`.
bool Fits(int32_t viewSize, int32_t pixels, double zoom) {
    return TruncPixels(viewSize / zoom) >= pixels;
}
}  // namespace

double FitZoom() {
    const MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane)) {
        return 1.0;
    }
    const MapPlane& plane = editor.Active();
    const EditorView& view = editor.view;
    const int32_t width = std::max(plane.PixelWidth(), 1);
    const int32_t height = std::max(plane.PixelHeight(), 1);
    const double ratio = std::min(double(view.viewWidth) / width, double(view.viewHeight) / height);
    double zoom = std::clamp(std::floor(ratio / kZoomStep) * kZoomStep, kSmallestFit, kLargestFit);
    // The hundredths are not exact in binary: step down until the buffer holds the whole map.
    while (zoom > kSmallestFit &&
           !(Fits(view.viewWidth, width, zoom) && Fits(view.viewHeight, height, zoom))) {
        zoom = std::max(zoom - kZoomStep, kSmallestFit);
    }
    return zoom;
}

void ZoomToFit() {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane)) {
        return;
    }
    Settings.editor.Zoom = FitZoom();
    LayoutEditor();
    editor.messages.ShowMessageKeyed("Zoom: %i%%", int(Settings.editor.Zoom * 100 + 0.5));
}
