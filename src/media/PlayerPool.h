#pragma once

#include "PlayerProcess.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace halcyra {

// The runs of the player program: the one that plays the medium (the medium's player), the one
// that makes ready the video of a trigger page on its way, and one kept warm for the next medium,
// its media framework started and its plugins loaded. A medium takes the player made ready for it,
// else the warm one, else one started for it. A player let go is asked to stop and ends by itself,
// or by force; only the medium's player is heard, and only its loss is told.
class PlayerPool final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerPool)

public:
    // A video made ready for a trigger page that has not come in this time goes.
    static constexpr int kReadyVideoKeptMs = 15000;
    // A player is warmed this long after it was last asked for (the latest page that links a
    // medium, the video view's closing, the viewer's showing): the page's own pictures, the next
    // page's preparation and the window's showing come first.
    static constexpr int kWarmPlayerAfterMs = 1000;

    // `mayWarm` says whether a player may be warmed now: its start would compete with what is on
    // show (a video's pictures, a window's showing).
    PlayerPool(QString program, std::function<bool()> mayWarm, QObject* parent);

    // The medium of a video or sound command in a player of its own; the medium's player before
    // is let go.
    void play(const PlayerCommand& command);
    // The video of a cue command is made ready in a player, unless it is being made ready
    // already; a video made ready before goes.
    void makeReady(const PlayerCommand& cue);
    void forgetReady();
    // A player is kept warm from now on (a second from now), or no longer and the warm one goes.
    void keepWarm(bool wanted);
    // A player is warmed kWarmPlayerAfterMs from now, if one is wanted and none is warm.
    void warmSoon();
    // The medium's player is asked to stop and goes its way.
    void letGo();

    // The medium's player while it plays (null once it has ended or was let go).
    const PlayerProcess* player() const { return player_; }
    // The player of the video made ready, until it plays or goes.
    const PlayerProcess* readyVideo() const { return readyVideo_; }
    // The player kept warm, until a medium takes it or it is let go.
    const PlayerProcess* warmPlayer() const { return warmPlayer_; }

signals:
    // What the medium's player says.
    void said(const halcyra::PlayerEvent& event);
    // The medium's player ended without a word of the medium's end or of its own error: it
    // crashed, stopped answering or could not be started (`how`), and why, for the log.
    void lost(halcyra::PlayerProcess::End how, const QString& why);

private:
    // The player for `command`: the warm one if there is one, else one started for it.
    PlayerProcess* startPlayer(const PlayerCommand& command);
    PlayerProcess* launch(const PlayerCommand& command);
    // The video made ready for `command`, if it is still there and has not failed, becomes the
    // medium's player.
    bool playReadyVideo(const PlayerCommand& command);
    void warmIfWanted();
    void playerFinished(PlayerProcess* player, PlayerProcess::End how, const QString& why);

    QString program_;
    std::function<bool()> mayWarm_;
    PlayerProcess* player_ = nullptr; // those let go end by themselves
    PlayerProcess* readyVideo_ = nullptr;
    PlayerProcess* warmPlayer_ = nullptr;
    QTimer readyVideoKept_; // a trigger page that never comes does not keep its video for ever
    QTimer warmPlayerDue_;
    bool warmPlayerWanted_ = false;
};

} // namespace halcyra
