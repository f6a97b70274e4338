#pragma once

#include "MediaPlayback.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <functional>
#include <string>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;
class QWidget;

namespace halcyra {

// Course videos and narration. A video plays in a player centred near the top of the host window
// over a black backdrop that covers all of it; a narration plays with nothing shown. A video view
// closes by itself once the player no longer plays (nor moves on), at once on the player's error,
// and on a click anywhere on it or stopMedia (Escape).
class Playback final : public QObject, public MediaPlayback {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Playback)

public:
    // The backdrop ("picAVI") and the player's picture ("WMP1") are made in `host`, hidden;
    // `screenSize` gives the size the classification of the screen uses.
    Playback(QWidget* host, std::string courseAddress, std::function<QSize()> screenSize);
    ~Playback() override;

    void playVideoPage(const std::string& page) override;
    void playNarrationPage(const std::string& page) override;
    void playNarration(const std::string& moduleDigits, const std::string& name) override;
    void stopMedia() override;
    void placeBackdrop(QSize screen) override;
    // What the video watch asks too.
    bool isPlaying() const override;
    QWidget* backdrop() const override { return videoBackdrop_; }

    QMediaPlayer* player() const { return player_; }
    QVideoWidget* videoView() const { return videoView_; }

signals:
    // The browser goes back to the page that held the trigger link.
    void linkingPageWanted();
    // The video view's course, for those who follow it: opened over the backdrop, the watch
    // begun after its delay, each look at the player, and the view closed by a look.
    void videoViewOpened();
    void videoWatchBegun();
    void videoWatchLooked(bool playing);
    void videoViewClosedByWatch();
    // The view closed at once because the player reported an error.
    void videoViewClosedByError();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only the picture without controls, or nothing of the player at all.
    void showPicture(bool shown);
    void play(const std::string& address);
    void closeView();
    void mediaFailed();
    void watchDelayOver();
    void watchTick();

    std::string courseAddress_;
    std::function<QSize()> screenSize_;
    QWidget* videoBackdrop_ = nullptr;
    QVideoWidget* videoView_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QTimer watchDelay_; // "TimerPREavi": from the view's opening to the first look
    QTimer watch_;      // "TimerAVI": a look every half second
    QElapsedTimer viewOpened_;
    qint64 lastLookPosition_ = -1; // the player's position at the watch's last look
    bool viewShownOnce_ = false;   // once a video has been shown the player stays in place
};

// A player made as the media module makes it: its way back to the linking page connected.
MediaPlayback* makePlayback(const PlaybackSetup& setup);

} // namespace halcyra
