#pragma once

#include "ScreenMetrics.h"

#include <QPointer>
#include <QWidget>

class QScreen;

namespace halcyra {

// The monitor the course's window stands on (the primary one until there is a window to follow),
// so that a course on the second monitor is laid out, and its boxes placed, for that monitor.
class QtScreenMetrics final : public ScreenMetrics {
public:
    void follow(const QWidget* window) { window_ = window; }
    int screenWidth() const override;
    int screenHeight() const override;
    int captionHeight() const override;
    ScreenRect screenArea() const override;

private:
    const QScreen* screen() const;
    QPointer<const QWidget> window_;
};

} // namespace halcyra
