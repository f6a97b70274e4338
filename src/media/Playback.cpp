#include "Playback.h"

#include "FreedMemory.h"
#include "MediaAddress.h"
#include "Twips.h"
#include "VideoWatch.h"
#include "WaitOneSecond.h"

#include <QAudioOutput>
#include <QEvent>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QVideoWidget>
#include <QWidget>

Q_LOGGING_CATEGORY(lcMedia, "halcyra.media")

namespace halcyra {

Playback::Playback(QWidget* host, std::string courseAddress, std::function<QSize()> screenSize)
    : QObject(host), courseAddress_(std::move(courseAddress)), screenSize_(std::move(screenSize)) {
    videoBackdrop_ = new QWidget(host);
    videoBackdrop_->setObjectName("picAVI");
    videoBackdrop_->setAccessibleName("Video backdrop");
    videoBackdrop_->setAutoFillBackground(true);
    QPalette black = videoBackdrop_->palette();
    black.setColor(QPalette::Window, Qt::black);
    videoBackdrop_->setPalette(black);
    videoBackdrop_->setGeometry(0, 0, twipsToPixels(1215), twipsToPixels(495));
    videoBackdrop_->hide();
    videoBackdrop_->installEventFilter(this);

    videoView_ = new QVideoWidget(host);
    videoView_->setObjectName("WMP1");
    videoView_->setAccessibleName("Media player");
    videoView_->setGeometry(0, 0, twipsToPixels(13050), twipsToPixels(9600));
    videoView_->hide();

    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    player_->setVideoOutput(videoView_);
    connect(
        player_, &QMediaPlayer::errorOccurred, this,
        [](QMediaPlayer::Error, const QString& text) { qCInfo(lcMedia) << "not played:" << text; });

    // Precise timers: a coarse one may fire hundreds of milliseconds late on an eight-second delay.
    watchDelay_.setObjectName("TimerPREavi");
    watchDelay_.setInterval(kWatchDelayMs);
    watchDelay_.setTimerType(Qt::PreciseTimer);
    watchDelay_.setParent(this);
    watch_.setObjectName("TimerAVI");
    watch_.setInterval(kWatchTickMs);
    watch_.setTimerType(Qt::PreciseTimer);
    watch_.setParent(this);
    connect(&watchDelay_, &QTimer::timeout, this, &Playback::watchDelayOver);
    connect(&watch_, &QTimer::timeout, this, &Playback::watchTick);
}

Playback::~Playback() = default;

MediaPlayback* makePlayback(const PlaybackSetup& setup) {
    auto* playback = new Playback(setup.host, setup.courseAddress, setup.screenSize);
    QObject::connect(playback, &Playback::linkingPageWanted, playback, setup.backToLinkingPage);
    return playback;
}

void Playback::showPicture(bool shown) {
    videoView_->setVisible(viewShownOnce_ && shown);
    if (videoView_->isVisible())
        videoView_->raise();
}

void Playback::placeBackdrop(QSize screen) {
    videoBackdrop_->move(0, 0);
    videoBackdrop_->resize(screen);
}

void Playback::play(const std::string& address) {
    player_->setSource(QUrl(QString::fromStdString(address)));
    qCInfo(lcMedia) << "playing" << player_->source();
    player_->play();
}

void Playback::playVideoPage(const std::string& page) {
    emit linkingPageWanted();
    const QSize screen = screenSize_();
    videoBackdrop_->setGeometry(0, 0, screen.width(), screen.height());
    videoBackdrop_->show();
    videoBackdrop_->raise();
    viewOpened_.start();
    emit videoViewOpened();
    const PlayerGeometry g = playerGeometry(screen.width(), screen.height());
    videoView_->setGeometry(g.left, g.top, g.width, g.height);
    viewShownOnce_ = true;
    showPicture(true);
    // A figure page without ".zr" names no medium: the one set last plays again.
    const auto address = page == "title.zr" ? std::optional(titleVideoAddress(courseAddress_))
                                            : figureVideoAddress(courseAddress_, page);
    if (address)
        player_->setSource(QUrl(QString::fromStdString(*address)));
    qCInfo(lcMedia) << "video" << player_->source();
    player_->play();
    waitOneSecond(kVideoWaitMs);
    watchDelay_.start(watchDelayAfterWait(viewOpened_.elapsed()));
}

void Playback::playNarrationPage(const std::string& page) {
    emit linkingPageWanted();
    showPicture(false);
    play(narrationPageAddress(courseAddress_, page));
}

void Playback::playNarration(const std::string& moduleDigits, const std::string& name) {
    showPicture(false);
    play(narrationAddress(courseAddress_, moduleDigits, name));
}

void Playback::stopMedia() {
    watch_.stop();
    watchDelay_.stop();
    player_->stop();
    showPicture(false);
    videoBackdrop_->hide();
}

void Playback::closeView() {
    player_->stop();
    // The medium let go: its pipeline and decoded pictures are freed until the next one.
    player_->setSource(QUrl());
    showPicture(false);
    videoBackdrop_->hide();
    qCInfo(lcMedia) << "video view closed";
    returnFreedMemorySoon();
}

void Playback::watchDelayOver() {
    watchDelay_.stop();
    watch_.start();
    emit videoWatchBegun();
}

void Playback::watchTick() {
    // Any state but playing closes the view: stopped, paused, the end, or a medium that never
    // started.
    const bool playing = isPlaying();
    emit videoWatchLooked(playing);
    if (playing)
        return;
    watch_.stop();
    closeView();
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
    if (watched == videoBackdrop_ && event->type() == QEvent::MouseButtonPress)
        stopMedia();
    return false;
}

} // namespace halcyra
