/*
 * Converts points and frame borders between device and logical pixels, using a monitor list built
 * afresh from the toolkit's screens at each call, so a changed screen layout counts at once.
 */
#include "DevicePixels.h"

#include <QGuiApplication>
#include <QScreen>

namespace halcyra {

std::vector<Monitor> toolkitMonitors() {
    std::vector<Monitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        // The far edges are computed because QRect's right() is one less than left plus width: a
        // screen at 0 that is 1920 wide ends at 1920 here, not 1919.
        monitors.push_back({{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                            screen->devicePixelRatio()});
    }
    return monitors;
}

QPoint logicalFromDevice(const QPoint& device) {
    const ScreenPoint p = halcyra::logicalFromDevice(toolkitMonitors(), {device.x(), device.y()});
    return {p.x, p.y};
}

QPoint deviceFromLogical(const QPoint& logical) {
    const ScreenPoint p = halcyra::deviceFromLogical(toolkitMonitors(), {logical.x(), logical.y()});
    return {p.x, p.y};
}

QMargins logicalFromDevice(const QMargins& device, const QPoint& on) {
    // With no monitor found there is no scale to apply, and the borders come back unchanged.
    const auto monitor = monitorAtDevice(toolkitMonitors(), {on.x(), on.y()});
    if (!monitor)
        return device;
    return {logicalLength(*monitor, device.left()), logicalLength(*monitor, device.top()),
            logicalLength(*monitor, device.right()), logicalLength(*monitor, device.bottom())};
}

QScreen* screenAtLogical(const QPoint& logical) {
    if (QScreen* screen = QGuiApplication::screenAt(logical))
        return screen;
    // For a point on no screen, the monitor found is matched to its QScreen by the top left
    // corner; the primary screen is the last resort.
    const auto monitor = monitorAtLogical(toolkitMonitors(), {logical.x(), logical.y()});
    for (QScreen* screen : QGuiApplication::screens())
        if (monitor &&
            screen->geometry().topLeft() == QPoint(monitor->logical.left, monitor->logical.top))
            return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace halcyra
