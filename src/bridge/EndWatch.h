#pragma once

#include "Channels.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace halcyra {

// The first copy's watch over the simulators' channels, once a second (object name
// "TimerEnd"): a narration asked for (or silence, "v0000"), whether a circuit exercise is open,
// and the end flag. It only tells; the course decides what to do.
class EndWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EndWatch)

public:
    explicit EndWatch(Channels& channels, QObject* parent = nullptr);

    void start();
    void stop();
    // One look at the channels, in the order the watch looks.
    void tick();

signals:
    void narrationAsked(const QString& moduleDigits, const QString& name);
    void silenceAsked();
    void exerciseOpen(bool open); // the floating window is wanted, or not
    void endAsked();

private:
    Channels& channels_;
    QTimer timer_;
};

} // namespace halcyra
