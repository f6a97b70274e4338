#pragma once

#include "BoxPlacement.h"

#include <optional>
#include <vector>

namespace halcyra {

// The X server speaks device pixels (the pointer, frames, the work area, window places); the
// toolkit lays windows out in logical pixels, a monitor's device pixels divided by its scale. A
// monitor's corner is the same point in both, so a point maps by its offset from the corner of
// the monitor that holds it.
struct Monitor {
    ScreenRect logical; // where the toolkit places the monitor, in logical pixels
    double scale = 1.0; // device pixels per logical pixel
    ScreenRect device() const;
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The monitor that holds a device (or logical) point; a point between monitors belongs to the
// nearest. Nothing when there is no monitor.
std::optional<Monitor> monitorAtDevice(const std::vector<Monitor>& monitors, ScreenPoint device);
std::optional<Monitor> monitorAtLogical(const std::vector<Monitor>& monitors, ScreenPoint logical);

ScreenPoint logicalFromDevice(const std::vector<Monitor>& monitors, ScreenPoint device);
ScreenPoint deviceFromLogical(const std::vector<Monitor>& monitors, ScreenPoint logical);
// A length on a monitor (a frame's border), in logical pixels.
int logicalLength(const Monitor& monitor, int deviceLength);

} // namespace halcyra
