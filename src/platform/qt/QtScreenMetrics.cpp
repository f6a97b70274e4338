/*
 * Measures one screen, looked up again at each call, so the answers change when the followed
 * window moves to another monitor.
 */
#include "QtScreenMetrics.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

namespace halcyra {

const QScreen* QtScreenMetrics::screen() const {
    // window_ turns null by itself when the window is destroyed, and the primary screen takes
    // over.
    if (window_ && window_->screen())
        return window_->screen();
    return QGuiApplication::primaryScreen();
}

int QtScreenMetrics::screenWidth() const {
    return screenArea().width();
}

int QtScreenMetrics::screenHeight() const {
    return screenArea().height();
}

ScreenRect QtScreenMetrics::screenArea() const {
    const QScreen* s = screen();
    if (!s)
        return {};
    const QRect g = s->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

int QtScreenMetrics::captionHeight() const {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

} // namespace halcyra
