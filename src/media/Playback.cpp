#include "Playback.h"

#include "FreedMemory.h"
#include "MediaAddress.h"
#include "Twips.h"
#include "VideoWatch.h"
#include "WaitOneSecond.h"

#include <QApplication>
#include <QAudioOutput>
#include <QEvent>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QVideoWidget>
#include <QWidget>
#include <QWindow>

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
    // A medium that cannot be played (missing, damaged, cut short) ends its video view at once;
    // the player is let go after the signal has returned.
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                qCWarning(lcMedia).noquote()
                    << "cannot play" << player_->source().toString() << ":" << text;
                QMetaObject::invokeMethod(this, &Playback::mediaFailed, Qt::QueuedConnection);
            });
    // A click anywhere on the video view closes it: the picture is drawn in a window of its own,
    // whose presses reach the program as the window's, not the widget's.
    qApp->installEventFilter(this);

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
    waitHandlingEvents(kVideoWaitMs);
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

void Playback::mediaFailed() {
    if (videoBackdrop_->isVisible()) {
        watch_.stop();
        watchDelay_.stop();
        closeView();
        emit videoViewClosedByError();
    } else if (player_->error() != QMediaPlayer::NoError) {
        player_->stop(); // a narration: nothing shown, nothing more to end
    }
}

void Playback::closeView() {
    const QString address = player_->source().toString();
    player_->stop();
    // The medium let go: its pipeline and decoded pictures are freed until the next one.
    player_->setSource(QUrl());
    showPicture(false);
    videoBackdrop_->hide();
    qCInfo(lcMedia).noquote() << "video view closed:" << address;
    returnFreedMemorySoon();
}

void Playback::watchDelayOver() {
    watchDelay_.stop();
    lastLookPosition_ = player_->position();
    watch_.start();
    emit videoWatchBegun();
}

void Playback::watchTick() {
    if (!videoBackdrop_->isVisible()) { // closed meanwhile (a click, Escape, an error)
        watch_.stop();
        return;
    }
    // Any state but playing closes the view: stopped, paused, the end, or a medium that never
    // started.
    // A player that says it plays but has not moved on since the last look (a server that stopped
    // sending, a file cut short, a decoder stuck on garbled bytes) plays nothing either.
    const qint64 position = player_->position();
    const bool playing = isPlaying() && position != lastLookPosition_;
    lastLookPosition_ = position;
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
    if (event->type() != QEvent::MouseButtonPress || !videoBackdrop_->isVisible())
        return false;
    // A press in the host window, on its own window, a window inside it (the picture's) or a
    // widget of it: the backdrop covers the whole host window.
    QWindow* hostWindow = videoBackdrop_->window()->windowHandle();
    bool inHost = false;
    if (auto* widget = qobject_cast<QWidget*>(watched))
        inHost = widget->window() == videoBackdrop_->window();
    else if (auto* window = qobject_cast<QWindow*>(watched))
        for (QWindow* w = window; w && !inHost; w = w->parent())
            inHost = w == hostWindow;
    if (inHost)
        stopMedia();
    return false;
}

} // namespace halcyra
