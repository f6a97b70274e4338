#pragma once

#include "MediaPlayback.h"
#include "PlayerPool.h"

#include <QObject>
#include <QSize>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace halcyra {

class FootNotice;
class VideoView;

// Course videos and narration, as the viewer asks for them: the video view (what the trainee
// sees) and the pool of player programs (what plays) joined, and the way back to the page that
// linked the medium. A video plays in a player centred near the top of the host window over a
// black backdrop that covers all of it; a narration plays with nothing shown. The video view
// closes by itself once the player no longer plays (nor moves on), on a click anywhere on it and
// on stopMedia (Escape). A medium that cannot be played (the player's error, a player that crashes
// or stops answering, a video that stands still or ends short of its length) says so: a video in
// its view, which then closes as it does after a video, a narration in a notice at the foot of the
// page; the log names its address and why.
class Playback final : public QObject, public MediaPlayback {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Playback)

public:
    // The page that linked a video comes back behind it at the latest this long after the video's
    // view opened.
    static constexpr int kLinkingPageLatestMs = 1000;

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
    // The one way a medium stops and the video view closes, whoever asks.
    void stopMedia() override;
    void placeBackdrop(QSize screen) override;
    // What the video watch asks too.
    bool isPlaying() const override;
    QWidget* backdrop() const override;

    // The address of the medium set last.
    const std::string& source() const { return source_; }
    const PlayerPool& players() const { return pool_; }
    // The medium's player while it plays (null once it has ended or was let go), the player of
    // the video made ready while its page loads, and the one kept warm for the next medium.
    const PlayerProcess* player() const { return pool_.player(); }
    const PlayerProcess* readyVideo() const { return pool_.readyVideo(); }
    const PlayerProcess* warmPlayer() const { return pool_.warmPlayer(); }
    const VideoView& view() const { return *view_; }
    QWidget* videoView() const;
    // The notice at the foot of the page for a narration that cannot be played.
    const FootNotice& narrationNotice() const { return *narrationNotice_; }

signals:
    // The browser goes back to the page that held the trigger link (behind a video, once its first
    // picture is up).
    void linkingPageWanted();
    // The player program cannot be started, and why.
    void playerUnavailable(const QString& why);
    // The video view's course, for those who follow it: opened over the backdrop, the watch
    // begun after its delay, each look at the player, and the view closed by a look that found the
    // medium at its end.
    void videoViewOpened();
    void videoWatchBegun();
    void videoWatchLooked(bool playing);
    void videoViewClosedByWatch();
    // The medium cannot be played: the video view says so in place of the picture, or the notice
    // at the foot of the page for a narration.
    void videoCannotBePlayed();
    void narrationCannotBePlayed();
    // The medium played to its end.
    void mediumEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The video a trigger page plays (empty: none).
    std::string videoPageAddress(const std::string& page) const;
    // The medium at `address` in a player of its own, the one before let go; nothing plays for an
    // empty address.
    void play(const std::string& address, bool withPicture);
    PlayerCommand commandFor(const std::string& address, bool withPicture);
    // What the medium's player has said, kept after it ended with its medium.
    std::optional<PlayerReport> medium() const;
    bool mayWarmPlayer() const;
    void askForLinkingPage();
    void heard(const PlayerEvent& event);
    void playerLost(PlayerProcess::End how, const QString& why);
    void mediaFailed(const QString& why);

    std::string courseAddress_;
    std::function<QSize()> screenSize_;
    PlayerPool pool_;
    VideoView* view_ = nullptr;
    FootNotice* narrationNotice_ = nullptr;
    QTimer linkingPageDue_; // the latest moment for the page behind a video to come back
    bool linkingPageWaits_ = false;
    std::string source_;
    bool videoPlays_ = false;                 // the medium set last is a video, not a narration
    std::optional<PlayerReport> endedMedium_; // the report of a medium that played to its end
};

} // namespace halcyra
