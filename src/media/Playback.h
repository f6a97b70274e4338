#pragma once

#include "MediaPlayback.h"
#include "PlayerProcess.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <functional>
#include <string>

class QWidget;

namespace halcyra {

class ForeignDrawnWidget;

// Course videos and narration. A video plays in a player centred near the top of the host window
// over a black backdrop that covers all of it; a narration plays with nothing shown. Each medium
// is played by a player program of its own, which draws the video into the picture's window. A
// video view closes by itself once the player no longer plays (nor moves on), at once when the
// player reports an error, crashes or stops answering, and on a click anywhere on it or stopMedia
// (Escape).
class Playback final : public QObject, public MediaPlayback {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Playback)

public:
    // A video made ready for a trigger page that has not come in this time goes.
    static constexpr int kReadyVideoKeptMs = 15000;
    // The page that linked a video comes back behind it at the latest this long after the video's
    // view opened.
    static constexpr int kLinkingPageLatestMs = 1000;
    // A player is warmed this long after the latest page that asked for one (or the video view's
    // closing, or the viewer's showing): the page's own pictures, the next page's preparation and
    // the window's showing come first.
    static constexpr int kWarmPlayerAfterMs = 1000;

    // The backdrop ("picAVI") and the player's picture ("WMP1") are made in `host`, hidden;
    // `screenSize` gives the size the classification of the screen uses.
    Playback(QWidget* host, std::string courseAddress, std::function<QSize()> screenSize,
             QString playerProgram);
    ~Playback() override;

    void playVideoPage(const std::string& page) override;
    void readyVideoPage(const std::string& page) override;
    void forgetReadyVideo() override;
    void keepPlayerWarm(bool wanted) override;
    void playNarrationPage(const std::string& page) override;
    void playNarration(const std::string& moduleDigits, const std::string& name) override;
    void stopMedia() override;
    void placeBackdrop(QSize screen) override;
    // What the video watch asks too.
    bool isPlaying() const override;
    QWidget* backdrop() const override { return videoBackdrop_; }

    // The address of the medium set last.
    const std::string& source() const { return source_; }
    // The medium's player while it plays (null once it has ended or was let go).
    const PlayerProcess* player() const { return player_; }
    // The player of the video made ready while its page loads, until it plays or goes.
    const PlayerProcess* readyVideo() const { return readyVideo_; }
    // The player kept warm for the next medium, until a medium takes it or it is let go.
    const PlayerProcess* warmPlayer() const { return warmPlayer_; }
    QWidget* videoView() const;

signals:
    // The browser goes back to the page that held the trigger link (behind a video, once its first
    // picture is up).
    void linkingPageWanted();
    // The player program cannot be started, and why.
    void playerUnavailable(const QString& why);
    // The video view's course, for those who follow it: opened over the backdrop, the watch
    // begun after its delay, each look at the player, and the view closed by a look.
    void videoViewOpened();
    void videoWatchBegun();
    void videoWatchLooked(bool playing);
    void videoViewClosedByWatch();
    // The view closed at once because the medium failed: the player reported an error, crashed,
    // or stopped answering.
    void videoViewClosedByError();
    // The medium played to its end.
    void mediumEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only the picture without controls, or nothing of the player at all.
    void showPicture(bool shown);
    // The picture's place for the size the screen was classified by.
    void placePicture();
    // The video a trigger page plays (empty: none).
    std::string videoPageAddress(const std::string& page) const;
    // The medium at `address` in a player of its own (the one made ready for it, if any), the one
    // before let go; nothing plays for an empty address.
    void play(const std::string& address, bool withPicture);
    PlayerCommand commandFor(const std::string& address, bool withPicture);
    // The player for `command`: the warm one if there is one, else one started for it.
    PlayerProcess* startPlayer(const PlayerCommand& command);
    PlayerProcess* launch(const PlayerCommand& command);
    // A player is warmed kWarmPlayerAfterMs from now, if one is wanted and none is warm.
    void warmPlayerSoon();
    void warmPlayerIfWanted();
    // The video made ready for `command`, if it is still there, becomes the medium's player.
    bool playReadyVideo(const PlayerCommand& command);
    void letPlayerGo();
    void askForLinkingPage();
    void heard(const PlayerEvent& event);
    void playerFinished(PlayerProcess* player, PlayerProcess::End how, const QString& why);
    void closeView();
    void mediaFailed(const QString& why);
    void watchDelayOver();
    void watchTick();
    std::int64_t position() const;

    std::string courseAddress_;
    std::function<QSize()> screenSize_;
    QString playerProgram_;
    QWidget* videoBackdrop_ = nullptr;
    ForeignDrawnWidget* videoView_ = nullptr;
    PlayerProcess* player_ = nullptr; // the medium's player; those let go end by themselves
    PlayerProcess* readyVideo_ = nullptr;
    PlayerProcess* warmPlayer_ = nullptr;
    QTimer warmPlayerDue_;
    bool warmPlayerWanted_ = false;
    QTimer readyVideoKept_; // a trigger page that never comes does not keep its video for ever
    QTimer linkingPageDue_; // the latest moment for the page behind a video to come back
    bool linkingPageWaits_ = false;
    std::string source_;
    QTimer watchDelay_; // "TimerPREavi": from the view's opening to the first look
    QTimer watch_;      // "TimerAVI": a look every half second
    QElapsedTimer viewOpened_;
    std::int64_t lastLookPosition_ = -1; // the player's position at the watch's last look
    bool viewShownOnce_ = false;         // once a video has been shown the player stays in place
};

} // namespace halcyra
