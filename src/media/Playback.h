#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;
class QWebEngineView;
class QWidget;

namespace halcyra {

// Course videos and narration in the viewer's player. A video plays over a black backdrop that
// covers the whole window; a narration plays with nothing shown. A video view closes by itself
// once the player no longer plays, or at once on a click on the backdrop or Escape.
class Playback final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Playback)

public:
    struct Parts {
        QWebEngineView* web;     // sent back to the page that held the trigger link
        QWidget* picAVI;         // the backdrop
        QVideoWidget* WMP1;      // the player's picture
        std::string fileLocn;
        std::function<QSize()> screenSize; // ScreenWidth x ScreenHeight of the viewer
    };

    Playback(Parts parts, QObject* parent);
    ~Playback() override;

    void PlayVideoPage(const std::string& page);
    void PlayNarrationPage(const std::string& page);
    void PlayNarration(const std::string& digits, const std::string& name);
    void StopMedia();

    QMediaPlayer* player() const { return player_; }
    // What the video watch asks: is the player playing a medium right now?
    bool isPlaying() const;

signals:
    // The video view's course, for those who follow it: opened over the backdrop, the watch
    // begun after its delay, each look at the player, and the view closed by a look.
    void videoViewOpened();
    void videoWatchBegun();
    void videoWatchLooked(bool playing);
    void videoViewClosedByWatch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "none": the picture without controls; "invisible": nothing of the player shows.
    void setUiMode(bool pictureShown);
    void TimerPREaviTick();
    void TimerAVITick();

    Parts parts_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QTimer TimerPREavi_, TimerAVI_;
    QElapsedTimer viewOpened_;
    bool playerVisible_ = false; // once a video has been shown the player stays "visible"
};

} // namespace halcyra
