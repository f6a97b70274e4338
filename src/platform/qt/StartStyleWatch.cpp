/*
 * Polls a started program from a timer until its watch settles, the time runs out or stillRunning
 * says false, then reports the last outcome through done.
 */
#include "StartStyleWatch.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace halcyra {

void styleWhenShown(WindowActivator& activator, ProcessId process, WindowStyle style,
                    QObject* owner, std::function<void(StartStyleOutcome)> done,
                    std::function<bool()> stillRunning) {
    std::shared_ptr<WindowActivator::StartWatch> watch = activator.watchStart(process, style);
    // A child of owner: if owner goes first, the polling ends and done is not called.
    auto* timer = new QTimer(owner);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const auto look = [watch, timer, clock, done, stillRunning] {
        // Without a watch the outcome is Styled at the first tick, so done still runs later and
        // not inside this call.
        const StartStyleOutcome outcome = watch ? watch->step() : StartStyleOutcome::Styled;
        if (outcome == StartStyleOutcome::Pending && clock->elapsed() < kStartStyleWaitMs &&
            (!stillRunning || stillRunning()))
            return;
        timer->stop();
        // Deleted later because this code runs from the timer's own signal.
        timer->deleteLater();
        if (done)
            done(outcome);
    };
    QObject::connect(timer, &QTimer::timeout, owner, look);
    timer->start(kStartStylePollMs);
}

} // namespace halcyra
