#pragma once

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
// closes by itself once the player no longer plays, or at once on a click on the backdrop or
// stopMedia (Escape).
class Playback final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Playback)

public:
    // The backdrop ("picAVI") and the player's picture ("WMP1") are made in `host`, hidden;
    // `screenSize` gives the size the classification of the screen uses.
    Playback(QWidget* host, std::string courseAddress, std::function<QSize()> screenSize);
    ~Playback() override;

    // A video trigger page ("title.zr" or "fig..."): back to the page that linked it, then the
    // video over the backdrop.
    void playVideoPage(const std::string& page);
    // A narration trigger page ("v..."): back to the page that linked it, then the narration.
    void playNarrationPage(const std::string& page);
    void playNarration(const std::string& moduleDigits, const std::string& name);
    void stopMedia();
    // The backdrop takes the size the screen was classified by, at the top-left corner.
    void placeBackdrop(QSize screen);

    QMediaPlayer* player() const { return player_; }
    QWidget* backdrop() const { return videoBackdrop_; }
    QVideoWidget* videoView() const { return videoView_; }
    // What the video watch asks: is the player playing a medium right now?
    bool isPlaying() const;

signals:
    // The browser goes back to the page that held the trigger link.
    void linkingPageWanted();
    // The video view's course, for those who follow it: opened over the backdrop, the watch
    // begun after its delay, each look at the player, and the view closed by a look.
    void videoViewOpened();
    void videoWatchBegun();
    void videoWatchLooked(bool playing);
    void videoViewClosedByWatch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only the picture without controls, or nothing of the player at all.
    void showPicture(bool shown);
    void play(const std::string& address);
    void closeView();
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
    bool viewShownOnce_ = false; // once a video has been shown the player stays in place
};

} // namespace halcyra
