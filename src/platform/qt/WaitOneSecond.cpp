/*
 * Runs event loops until the time has passed; zero or less returns at once.
 */
#include "WaitOneSecond.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace halcyra {

void waitHandlingEvents(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // A loop that ends early is followed by another for the rest: 400 of 1000 ms gone leaves 600.
    for (qint64 left = milliseconds; left > 0; left = milliseconds - clock.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace halcyra
