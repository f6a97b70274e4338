#include "StartStyleWatch.h"

#include <QElapsedTimer>
#include <QTimer>

namespace halcyra {

void styleWhenShown(WindowActivator& activator, ProcessId process, WindowStyle style,
                    QObject* owner, std::function<void()> done) {
    auto* timer = new QTimer(owner);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(
        timer, &QTimer::timeout, owner, [&activator, process, style, timer, clock, done] {
            if (!activator.styleWindowOf(process, style) && clock->elapsed() < kStartStyleWaitMs)
                return;
            timer->stop();
            timer->deleteLater();
            if (done)
                done();
        });
    timer->start(kStartStylePollMs);
}

} // namespace halcyra
