/*
 * Polls the channels on a one-second timer between start() and stop() and turns what it finds into
 * signals, keeping no state of its own between ticks.
 */
#include "EndWatch.h"

#include "MediaAddress.h"

namespace halcyra {

EndWatch::EndWatch(Channels& channels, QObject* parent) : QObject(parent), channels_(channels) {
    timer_.setObjectName("TimerEnd");
    timer_.setInterval(1000);
    timer_.setParent(this);
    connect(&timer_, &QTimer::timeout, this, &EndWatch::tick);
}

void EndWatch::start() {
    timer_.start();
}

void EndWatch::stop() {
    timer_.stop();
}

void EndWatch::tick() {
    if (auto request = channels_.takeNarrationRequest()) {
        if (*request == "v0000")
            emit silenceAsked();
        else
            emit narrationAsked(QString::fromStdString(twoCharactersAt(*request, 2)),
                                QString::fromStdString(*request));
    }
    // Sent on every tick, open or not, so a receiver must bear the same value repeatedly.
    emit exerciseOpen(channels_.exerciseNamePresent());
    if (channels_.courseEndRaised())
        emit endAsked();
}

} // namespace halcyra
