#pragma once

#include "ScreenMapping.h"

#include <QMargins>
#include <QPoint>
#include <vector>

class QScreen;

namespace halcyra {

// The one place where what the X server says in device pixels becomes the toolkit's logical
// pixels, by the scale of the monitor concerned (200 % on a 4K screen, each monitor its own).
std::vector<Monitor> toolkitMonitors();
QPoint logicalFromDevice(const QPoint& device);
QPoint deviceFromLogical(const QPoint& logical);
// A frame's borders, read in device pixels on the monitor that holds the device point.
QMargins logicalFromDevice(const QMargins& device, const QPoint& on);
// The monitor under a logical point (the nearest when it is on none); never null while the
// application has a screen.
QScreen* screenAtLogical(const QPoint& logical);

} // namespace halcyra
