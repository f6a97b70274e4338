#include "Playback.h"

#include "MediaAddress.h"
#include "VideoWatch.h"
#include "WaitOneSecond.h"

#include <QAudioOutput>
#include <QEvent>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QVideoWidget>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcMedia, "halcyra.media")

namespace halcyra {

Playback::Playback(Parts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    player_->setVideoOutput(parts_.WMP1);
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [](QMediaPlayer::Error, const QString& text) { qCInfo(lcMedia) << "not played:" << text; });

    // Precise timers: a coarse one may fire hundreds of milliseconds late on an eight-second delay.
    TimerPREavi_.setObjectName("TimerPREavi");
    TimerPREavi_.setInterval(kWatchDelayMs);
    TimerPREavi_.setTimerType(Qt::PreciseTimer);
    TimerPREavi_.setParent(this);
    TimerAVI_.setObjectName("TimerAVI");
    TimerAVI_.setInterval(kWatchTickMs);
    TimerAVI_.setTimerType(Qt::PreciseTimer);
    TimerAVI_.setParent(this);
    connect(&TimerPREavi_, &QTimer::timeout, this, &Playback::TimerPREaviTick);
    connect(&TimerAVI_, &QTimer::timeout, this, &Playback::TimerAVITick);
    parts_.picAVI->installEventFilter(this);
}

Playback::~Playback() = default;

void Playback::setUiMode(bool pictureShown) {
    parts_.WMP1->setVisible(playerVisible_ && pictureShown);
    if (parts_.WMP1->isVisible())
        parts_.WMP1->raise();
}

void Playback::PlayVideoPage(const std::string& page) {
    parts_.web->back();
    const QSize screen = parts_.screenSize();
    parts_.picAVI->setGeometry(0, 0, screen.width(), screen.height());
    parts_.picAVI->show();
    parts_.picAVI->raise();
    viewOpened_.start();
    emit videoViewOpened();
    const PlayerGeometry g = playerGeometry(screen.width(), screen.height());
    parts_.WMP1->setGeometry(g.left, g.top, g.width, g.height);
    playerVisible_ = true;
    setUiMode(true);
    // A figure page without ".zr" names no medium: the one set last plays again.
    const auto address = page == "title.zr" ? std::optional(titleVideoAddress(parts_.fileLocn))
                                            : figureVideoAddress(parts_.fileLocn, page);
    if (address)
        player_->setSource(QUrl(QString::fromStdString(*address)));
    qCInfo(lcMedia) << "video" << player_->source();
    player_->play();
    WaitOneSecond(kVideoWaitMs);
    TimerPREavi_.start(watchDelayAfterWait(viewOpened_.elapsed()));
}

void Playback::PlayNarrationPage(const std::string& page) {
    parts_.web->back();
    const std::string address = narrationPageAddress(parts_.fileLocn, page);
    setUiMode(false);
    player_->setSource(QUrl(QString::fromStdString(address)));
    qCInfo(lcMedia) << "narration" << player_->source();
    player_->play();
}

void Playback::PlayNarration(const std::string& digits, const std::string& name) {
    const std::string address = narrationAddress(parts_.fileLocn, digits, name);
    setUiMode(false);
    player_->setSource(QUrl(QString::fromStdString(address)));
    qCInfo(lcMedia) << "narration" << player_->source();
    player_->play();
}

void Playback::StopMedia() {
    TimerAVI_.stop();
    TimerPREavi_.stop();
    player_->stop();
    setUiMode(false);
    parts_.picAVI->hide();
}

void Playback::TimerPREaviTick() {
    TimerPREavi_.stop();
    TimerAVI_.start();
    emit videoWatchBegun();
}

void Playback::TimerAVITick() {
    // Any state but playing closes the view: stopped, paused, the end, or a medium that never
    // started.
    const bool playing = isPlaying();
    emit videoWatchLooked(playing);
    if (playing)
        return;
    TimerAVI_.stop();
    player_->stop();
    setUiMode(false);
    parts_.picAVI->hide();
    emit videoViewClosedByWatch();
}

bool Playback::isPlaying() const {
    // A medium that failed can leave the back end in its playing state; it plays nothing. A
    // player stalled for want of data is not playing either.
    const auto status = player_->mediaStatus();
    return player_->playbackState() == QMediaPlayer::PlayingState &&
           player_->error() == QMediaPlayer::NoError && status != QMediaPlayer::InvalidMedia &&
           status != QMediaPlayer::NoMedia && status != QMediaPlayer::EndOfMedia &&
           status != QMediaPlayer::StalledMedia;
}

bool Playback::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parts_.picAVI && event->type() == QEvent::MouseButtonPress)
        StopMedia();
    return false;
}

} // namespace halcyra
