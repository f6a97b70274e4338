#pragma once

namespace halcyra {

// The primary screen and the window frame, in pixels.
class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual int captionHeight() const = 0;
};

} // namespace halcyra
