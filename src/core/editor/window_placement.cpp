/*
 * Turns the text of a window statement into a WindowGeometry, then decides how much of it to apply
 * on the monitors present. The two readers share ReadNumbers and differ in the counts they accept
 * and in where the size comes from. PlacementOf works on the finished request and leaves all its
 * flags false when a position is refused.
 */
#include "editor/window_placement.h"

#include "base/text_values.h"
#include "editor/editor.h"

namespace {
// ParseValue reads no sign; window positions left of or above the primary monitor have one.
int32_t SignedValue(const char* text) {
    if (text[0] == '-') {
        return -ParseValue(SkipBlanks(text + 1));
    }
    return ParseValue(text);
}

// The first numbers of the arguments (at most 4); `rest` is left at what follows them.
int ReadNumbers(const char* arguments, int32_t (&values)[4], const char*& rest) {
    int count = 0;
    const char* p = SkipBlanks(arguments);
    // Reading stops after four numbers, so p then stands on a fifth argument if there is one, or
    // on the end of the text.
    for (; count < 4 && *p; ++count, p = NextArgument(p)) {
        values[count] = SignedValue(p);
    }
    rest = p;
    return count;
}

// Whether the rectangle (left, top, width, height) shares at least one pixel with a monitor.
bool TouchesAMonitor(int32_t left, int32_t top, int32_t width, int32_t height,
                     const std::vector<MonitorArea>& monitors) {
    // An empty rectangle is refused first, since one lying inside a monitor would pass the
    // comparisons below.
    if (width <= 0 || height <= 0) {
        return false;
    }
    // The edges are summed in 64 bits, because a left edge near the int32_t limit plus a width
    // would overflow.
    const int64_t right = int64_t(left) + width, bottom = int64_t(top) + height;
    for (const MonitorArea& monitor : monitors) {
        const int64_t monitorRight = int64_t(monitor.left) + monitor.width;
        const int64_t monitorBottom = int64_t(monitor.top) + monitor.height;
        // The comparisons are strict, so merely sharing an edge does not count: a window at left
        // 1920 does not touch a monitor covering 0 to 1920.
        if (left < monitorRight && monitor.left < right && top < monitorBottom &&
            monitor.top < bottom) {
            return true;
        }
    }
    return false;
}
}  // namespace

std::optional<WindowGeometry> ReadWindowGeometry(const char* arguments, bool withMaximise) {
    int32_t values[4] = {0, 0, 0, 0};
    const char* rest = nullptr;
    const int count = ReadNumbers(arguments, values, rest);
    if (count != 2 && count != 4) {
        return std::nullopt;
    }
    WindowGeometry geometry;
    geometry.width = values[0];
    geometry.height = values[1];
    geometry.positioned = count == 4;
    if (geometry.positioned) {
        geometry.left = values[2];
        geometry.top = values[3];
    }
    // `rest` is a fifth argument only after four numbers; "800, 600, 10, 20, 1" asks for a
    // maximised window, and a size alone cannot.
    geometry.maximised = withMaximise && count == 4 && *rest && ParseValue(rest) != 0;
    geometry.requested = true;
    return geometry;
}

std::optional<WindowGeometry> ReadWindowPosition(const char* arguments, int32_t width,
                                                 int32_t height) {
    int32_t values[4] = {0, 0, 0, 0};
    const char* rest = nullptr;
    if (ReadNumbers(arguments, values, rest) != 2) {
        return std::nullopt;
    }
    WindowGeometry geometry;
    geometry.left = values[0];
    geometry.top = values[1];
    geometry.width = width;
    geometry.height = height;
    geometry.positioned = true;
    geometry.requested = true;
    return geometry;
}

WindowPlacement PlacementOf(const WindowGeometry& request,
                            const std::vector<MonitorArea>& monitors) {
    WindowPlacement placement;
    const bool sized = request.width > 0 && request.height > 0;
    // Without a position the monitors are not consulted, and a width or height of 0 leaves the
    // size alone too.
    if (!request.positioned) {
        placement.resize = sized;
        return placement;
    }
    if (!TouchesAMonitor(request.left, request.top, request.width, request.height, monitors)) {
        return placement;
    }
    placement.resize = sized;
    placement.move = true;
    placement.maximise = request.maximised;
    return placement;
}
