#pragma once

#include "BoxPlacement.h"

namespace halcyra {

// The course's monitor and the window frame, in the toolkit's pixels.
class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual int captionHeight() const = 0;
    // Where the monitor stands among the others.
    virtual ScreenRect screenArea() const { return {0, 0, screenWidth(), screenHeight()}; }
};

} // namespace halcyra
