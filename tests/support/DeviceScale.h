#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace halcyra::test {

// A length in the toolkit's logical pixels as the X server counts it on this test's display: twice
// as many device pixels on a screen at 200 %. The programs the tests start read the same scale.
inline int onDevice(int logical) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return static_cast<int>(std::lround(logical * (screen ? screen->devicePixelRatio() : 1.0)));
}

} // namespace halcyra::test
