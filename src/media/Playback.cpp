#include "Playback.h"

#include "ForeignDrawnWidget.h"
#include "MediaAddress.h"
#include "Twips.h"
#include "VideoWatch.h"
#include "WaitOneSecond.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcMedia, "halcyra.media")

namespace halcyra {

Playback::Playback(QWidget* host, std::string courseAddress, std::function<QSize()> screenSize,
                   QString playerProgram)
    : QObject(host), courseAddress_(std::move(courseAddress)), screenSize_(std::move(screenSize)),
      playerProgram_(std::move(playerProgram)) {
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

    videoView_ = new ForeignDrawnWidget(host);
    videoView_->setObjectName("WMP1");
    videoView_->setAccessibleName("Media player");
    videoView_->setGeometry(0, 0, twipsToPixels(13050), twipsToPixels(9600));
    videoView_->hide();
    // A click anywhere on the video view closes it, the picture's own window included.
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
    linkingPageDue_.setSingleShot(true);
    linkingPageDue_.setInterval(kLinkingPageLatestMs);
    connect(&linkingPageDue_, &QTimer::timeout, this, &Playback::askForLinkingPage);
    readyVideoKept_.setSingleShot(true);
    readyVideoKept_.setInterval(kReadyVideoKeptMs);
    connect(&readyVideoKept_, &QTimer::timeout, this, &Playback::forgetReadyVideo);
    warmPlayerDue_.setSingleShot(true);
    warmPlayerDue_.setInterval(kWarmPlayerAfterMs);
    connect(&warmPlayerDue_, &QTimer::timeout, this, &Playback::warmPlayerIfWanted);
    connect(&watchDelay_, &QTimer::timeout, this, &Playback::watchDelayOver);
    connect(&watch_, &QTimer::timeout, this, &Playback::watchTick);
}

Playback::~Playback() = default;

MediaPlayback* makePlayback(const PlaybackSetup& setup) {
    auto* playback = new Playback(setup.host, setup.courseAddress, setup.screenSize,
                                  QString::fromStdString(setup.playerProgram));
    QObject::connect(playback, &Playback::linkingPageWanted, playback, setup.backToLinkingPage);
    if (setup.unavailable)
        QObject::connect(
            playback, &Playback::playerUnavailable, playback,
            [unavailable = setup.unavailable, told = false](const QString& why) mutable {
                if (!std::exchange(told, true))
                    unavailable(why.toStdString());
            });
    return playback;
}

QWidget* Playback::videoView() const {
    return videoView_;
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

void Playback::placePicture() {
    const QSize screen = screenSize_();
    const PlayerGeometry g = playerGeometry(screen.width(), screen.height());
    videoView_->setGeometry(g.left, g.top, g.width, g.height);
}

PlayerCommand Playback::commandFor(const std::string& address, bool withPicture) {
    const NativeWindowHandle window = withPicture ? videoView_->drawingWindow() : 0;
    const QSize size = videoView_->deviceSize();
    // The address as the toolkit's browser would ask for it: anything an address may not hold
    // as it stands (a space in a folder's name) encoded.
    const std::string uri = QUrl(QString::fromStdString(address)).toEncoded().toStdString();
    return window ? PlayerCommand::video(window, std::max(size.width(), 1),
                                         std::max(size.height(), 1), uri)
                  : PlayerCommand::sound(uri);
}

// The medium takes the warm player, whose framework has started and loaded its plugins; another
// is warmed for the medium after it.
PlayerProcess* Playback::startPlayer(const PlayerCommand& command) {
    if (!warmPlayer_)
        return launch(command);
    PlayerProcess* player = std::exchange(warmPlayer_, nullptr);
    player->give(command);
    warmPlayerSoon();
    return player;
}

PlayerProcess* Playback::launch(const PlayerCommand& command) {
    auto* player = new PlayerProcess(playerProgram_, command, this);
    connect(player, &PlayerProcess::finished, this,
            [this, player](PlayerProcess::End how, const QString& why) {
                playerFinished(player, how, why);
            });
    player->start();
    return player;
}

void Playback::play(const std::string& address, bool withPicture) {
    letPlayerGo();
    source_ = address;
    if (address.empty()) {
        forgetReadyVideo();
        return;
    }
    const PlayerCommand command = commandFor(address, withPicture);
    if (!playReadyVideo(command)) {
        forgetReadyVideo();
        player_ = startPlayer(command);
    }
    connect(player_, &PlayerProcess::said, this, &Playback::heard);
}

bool Playback::playReadyVideo(const PlayerCommand& command) {
    // One that has failed meanwhile (a missing file) is not taken: its error was heard by nobody,
    // and a player started anew says it.
    if (!readyVideo_ || command.kind != PlayerCommand::Kind::Video || !readyVideo_->running() ||
        readyVideo_->report().over() ||
        readyVideo_->command() !=
            PlayerCommand::cue(command.window, command.width, command.height, command.address))
        return false;
    readyVideoKept_.stop();
    player_ = std::exchange(readyVideo_, nullptr);
    player_->play();
    return true;
}

// Made ready in the picture's window while that is hidden: nothing of it is seen or heard until it
// plays. Not while a video is on show, whose picture the window holds.
void Playback::readyVideoPage(const std::string& page) {
    if (videoBackdrop_->isVisible())
        return;
    const std::string address = videoPageAddress(page);
    if (address.empty()) {
        forgetReadyVideo();
        return;
    }
    placePicture();
    const PlayerCommand video = commandFor(address, true);
    if (video.kind != PlayerCommand::Kind::Video)
        return; // no window to draw into
    const PlayerCommand cue =
        PlayerCommand::cue(video.window, video.width, video.height, video.address);
    if (readyVideo_ && readyVideo_->command() == cue)
        return;
    forgetReadyVideo();
    readyVideo_ = startPlayer(cue);
    readyVideoKept_.start();
}

void Playback::keepPlayerWarm(bool wanted) {
    warmPlayerWanted_ = wanted;
    if (wanted) {
        warmPlayerSoon();
        return;
    }
    warmPlayerDue_.stop();
    if (warmPlayer_)
        std::exchange(warmPlayer_, nullptr)->stop();
}

void Playback::warmPlayerSoon() {
    if (warmPlayerWanted_ && !warmPlayer_)
        warmPlayerDue_.start();
}

// Not while a video is on show, nor while the viewer is hidden behind another of the course's
// windows: its start would compete with the video's pictures or the window's showing. The view's
// closing and the viewer's showing ask again.
void Playback::warmPlayerIfWanted() {
    if (!warmPlayerWanted_ || warmPlayer_ || videoBackdrop_->isVisible() ||
        !videoBackdrop_->window()->isVisible())
        return;
    warmPlayer_ = launch(PlayerCommand::warm());
}

void Playback::forgetReadyVideo() {
    readyVideoKept_.stop();
    if (readyVideo_)
        std::exchange(readyVideo_, nullptr)->stop();
}

// The player is asked to stop and goes its way: it ends by itself, or by force.
void Playback::letPlayerGo() {
    if (!player_)
        return;
    disconnect(player_, &PlayerProcess::said, this, &Playback::heard);
    std::exchange(player_, nullptr)->stop();
}

void Playback::heard(const PlayerEvent& event) {
    switch (event.kind) {
    case PlayerEvent::Kind::Error:
        mediaFailed(QString::fromStdString(event.text));
        break;
    case PlayerEvent::Kind::Ended:
        emit mediumEnded();
        break;
    case PlayerEvent::Kind::Picture:
        qCInfo(lcMedia).noquote() << "first picture of" << source_.c_str();
        askForLinkingPage();
        break;
    default:
        break;
    }
}

void Playback::playerFinished(PlayerProcess* player, PlayerProcess::End how, const QString& why) {
    player->deleteLater();
    if (player == warmPlayer_) { // the medium will have a player started for it
        warmPlayer_ = nullptr;
        qCInfo(lcMedia).noquote() << "the player kept warm ended:" << why;
        return;
    }
    if (player == readyVideo_) { // it is started again when its page comes, and then says why
        readyVideo_ = nullptr;
        readyVideoKept_.stop();
        return;
    }
    if (how == PlayerProcess::End::Forced)
        qCWarning(lcMedia).noquote() << why << "after playing" << player->command().address.c_str();
    if (player != player_)
        return; // let go before it ended
    player_ = nullptr;
    switch (how) {
    case PlayerProcess::End::NotStarted:
        emit playerUnavailable(why);
        [[fallthrough]];
    case PlayerProcess::End::Crashed:
    case PlayerProcess::End::Silent:
        mediaFailed(why);
        break;
    default: // the end and the player's own error have been heard already
        break;
    }
}

// A figure page without ".zr" names no medium: the one set last plays again.
std::string Playback::videoPageAddress(const std::string& page) const {
    if (page == "title.zr")
        return titleVideoAddress(courseAddress_);
    return figureVideoAddress(courseAddress_, page).value_or(source_);
}

void Playback::playVideoPage(const std::string& page) {
    // A return still due for a video before goes: this page's comes instead.
    linkingPageWaits_ = true;
    linkingPageDue_.start();
    const QSize screen = screenSize_();
    videoBackdrop_->setGeometry(0, 0, screen.width(), screen.height());
    videoBackdrop_->show();
    videoBackdrop_->raise();
    viewOpened_.start();
    emit videoViewOpened();
    placePicture();
    viewShownOnce_ = true;
    showPicture(true);
    const std::string address = videoPageAddress(page);
    qCInfo(lcMedia).noquote() << "video" << address.c_str();
    play(address, true);
    waitHandlingEvents(kVideoWaitMs);
    watchDelay_.start(watchDelayAfterWait(viewOpened_.elapsed()));
}

void Playback::playNarrationPage(const std::string& page) {
    emit linkingPageWanted();
    showPicture(false);
    const std::string address = narrationPageAddress(courseAddress_, page);
    qCInfo(lcMedia).noquote() << "playing" << address.c_str();
    play(address, false);
}

void Playback::playNarration(const std::string& moduleDigits, const std::string& name) {
    showPicture(false);
    const std::string address = narrationAddress(courseAddress_, moduleDigits, name);
    qCInfo(lcMedia).noquote() << "playing" << address.c_str();
    play(address, false);
}

// The page behind the video comes back once the video's first picture is up (or it has closed, or
// at the latest after kLinkingPageLatestMs): loaded meanwhile it would compete with the video's
// start, and the backdrop hides it all the while.
void Playback::askForLinkingPage() {
    if (!std::exchange(linkingPageWaits_, false))
        return;
    linkingPageDue_.stop();
    emit linkingPageWanted();
}

void Playback::stopMedia() {
    watch_.stop();
    watchDelay_.stop();
    letPlayerGo();
    showPicture(false);
    videoBackdrop_->hide();
    askForLinkingPage();
    warmPlayerSoon();
}

// The medium cannot be played: a video's view closes at once; a narration was never seen.
void Playback::mediaFailed(const QString& why) {
    qCWarning(lcMedia).noquote() << "cannot play" << source_.c_str() << ":" << why;
    letPlayerGo();
    if (!videoBackdrop_->isVisible())
        return;
    watch_.stop();
    watchDelay_.stop();
    closeView();
    emit videoViewClosedByError();
}

void Playback::closeView() {
    letPlayerGo();
    showPicture(false);
    videoBackdrop_->hide();
    askForLinkingPage();
    warmPlayerSoon();
    qCInfo(lcMedia).noquote() << "video view closed:" << source_.c_str();
}

std::int64_t Playback::position() const {
    return player_ ? player_->report().positionMs : -1;
}

void Playback::watchDelayOver() {
    watchDelay_.stop();
    lastLookPosition_ = position();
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
    const std::int64_t at = position();
    const bool playing = isPlaying() && at != lastLookPosition_;
    lastLookPosition_ = at;
    emit videoWatchLooked(playing);
    if (playing)
        return;
    watch_.stop();
    closeView();
    emit videoViewClosedByWatch();
}

bool Playback::isPlaying() const {
    return player_ && player_->running() && player_->report().playing();
}

bool Playback::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == videoBackdrop_->window())
        warmPlayerSoon();
    if (event->type() != QEvent::MouseButtonPress || !videoBackdrop_->isVisible())
        return false;
    // A press on a widget of the host window, the picture's included: the backdrop covers the
    // whole host window.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == videoBackdrop_->window())
        stopMedia();
    return false;
}

} // namespace halcyra
