#include "QtScreenMetrics.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

namespace halcyra {

int QtScreenMetrics::screenWidth() const {
    auto* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int QtScreenMetrics::screenHeight() const {
    auto* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

int QtScreenMetrics::captionHeight() const {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

} // namespace halcyra
