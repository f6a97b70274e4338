/*
 * Converts points and lengths between device and logical pixels when monitors have different
 * scales. Each point conversion first picks a monitor through nearest(), then scales the offset
 * from that monitor's corner, which is the same in both spaces. The monitor is looked up in the
 * space the point comes from, so the two directions search different rectangles.
 */
#include "ScreenMapping.h"

#include <cmath>
#include <limits>

namespace halcyra {
namespace {

int scaled(int length, double factor) {
    return static_cast<int>(std::lround(length * factor));
}

// Right and bottom edges are exclusive: with left 0 and right 1920, x = 1919 gives dx 0 and x =
// 1920 gives 1, so adjoining monitors never both hold a point.
long long distanceSquared(const ScreenRect& r, ScreenPoint p) {
    const long long dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
    const long long dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

template <typename RectOf>
std::optional<Monitor> nearest(const std::vector<Monitor>& monitors, ScreenPoint p, RectOf rectOf) {
    std::optional<Monitor> best;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const Monitor& m : monitors) {
        const long long d = distanceSquared(rectOf(m), p);
        // The strict comparison keeps the earlier monitor on a tie.
        if (d < bestDistance) {
            best = m;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

ScreenRect Monitor::device() const {
    return {logical.left, logical.top, logical.left + scaled(logical.width(), scale),
            logical.top + scaled(logical.height(), scale)};
}

std::optional<Monitor> monitorAtDevice(const std::vector<Monitor>& monitors, ScreenPoint device) {
    return nearest(monitors, device, [](const Monitor& m) { return m.device(); });
}

std::optional<Monitor> monitorAtLogical(const std::vector<Monitor>& monitors, ScreenPoint logical) {
    return nearest(monitors, logical, [](const Monitor& m) { return m.logical; });
}

ScreenPoint logicalFromDevice(const std::vector<Monitor>& monitors, ScreenPoint device) {
    const auto m = monitorAtDevice(monitors, device);
    // The scale is a divisor below, so a zero or negative one returns the point unchanged.
    if (!m || m->scale <= 0)
        return device;
    // With left 1920 and scale 2, device x 2120 is 200 from the corner and becomes 1920 + 100 =
    // 2020.
    const int left = m->logical.left, top = m->logical.top;
    return {left + scaled(device.x - left, 1.0 / m->scale),
            top + scaled(device.y - top, 1.0 / m->scale)};
}

ScreenPoint deviceFromLogical(const std::vector<Monitor>& monitors, ScreenPoint logical) {
    const auto m = monitorAtLogical(monitors, logical);
    if (!m)
        return logical;
    const int left = m->logical.left, top = m->logical.top;
    return {left + scaled(logical.x - left, m->scale), top + scaled(logical.y - top, m->scale)};
}

int logicalLength(const Monitor& monitor, int deviceLength) {
    return monitor.scale > 0 ? scaled(deviceLength, 1.0 / monitor.scale) : deviceLength;
}

} // namespace halcyra
