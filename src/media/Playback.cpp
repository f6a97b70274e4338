#include "Playback.h"

#include "FootNotice.h"
#include "MediaAddress.h"
#include "VideoView.h"
#include "WaitOneSecond.h"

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
      pool_(
          std::move(playerProgram), [this] { return mayWarmPlayer(); }, this),
      view_(new VideoView(host, [this] { return medium(); })),
      narrationNotice_(new FootNotice(host, "narrationNotice")) {
    connect(view_, &VideoView::opened, this, &Playback::videoViewOpened);
    connect(view_, &VideoView::watchBegun, this, &Playback::videoWatchBegun);
    connect(view_, &VideoView::looked, this, &Playback::videoWatchLooked);
    connect(view_, &VideoView::watchFoundEnd, this, [this] {
        stopMedia();
        emit videoViewClosedByWatch();
    });
    connect(view_, &VideoView::watchFoundFault, this, &Playback::mediaFailed);
    connect(view_, &VideoView::closeAsked, this, &Playback::stopMedia);
    connect(&pool_, &PlayerPool::said, this, &Playback::heard);
    connect(&pool_, &PlayerPool::lost, this, &Playback::playerLost);
    linkingPageDue_.setSingleShot(true);
    linkingPageDue_.setInterval(kLinkingPageLatestMs);
    connect(&linkingPageDue_, &QTimer::timeout, this, &Playback::askForLinkingPage);
    host->window()->installEventFilter(this); // its showing asks for a warm player again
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

QWidget* Playback::backdrop() const {
    return view_->backdrop();
}

QWidget* Playback::videoView() const {
    return view_->picture();
}

void Playback::placeBackdrop(QSize screen) {
    view_->placeBackdrop(screen);
}

PlayerCommand Playback::commandFor(const std::string& address, bool withPicture) {
    const NativeWindowHandle window = withPicture ? view_->drawingWindow() : 0;
    const QSize size = view_->pictureDeviceSize();
    // The address as the toolkit's browser would ask for it: anything an address may not hold
    // as it stands (a space in a folder's name) encoded.
    const std::string uri = QUrl(QString::fromStdString(address)).toEncoded().toStdString();
    return window ? PlayerCommand::video(window, std::max(size.width(), 1),
                                         std::max(size.height(), 1), uri)
                  : PlayerCommand::sound(uri);
}

void Playback::play(const std::string& address, bool withPicture) {
    // A narration replaces a video on show (the backdrop stays, the watch closes it), but not the
    // words of a video that could not be played: they go, and would take the narration with them.
    if (!withPicture && view_->saysCannotPlay())
        stopMedia();
    source_ = address;
    videoPlays_ = withPicture;
    endedMedium_.reset();
    if (address.empty()) {
        pool_.letGo();
        pool_.forgetReady();
        return;
    }
    pool_.play(commandFor(address, withPicture));
}

std::optional<PlayerReport> Playback::medium() const {
    if (const PlayerProcess* player = pool_.player())
        return player->report();
    return endedMedium_;
}

// Made ready in the picture's window while that is hidden: nothing of it is seen or heard until it
// plays. Not while a video is on show, whose picture the window holds.
void Playback::readyVideoPage(const std::string& page) {
    if (view_->isOpen())
        return;
    const std::string address = videoPageAddress(page);
    if (address.empty()) {
        pool_.forgetReady();
        return;
    }
    view_->placePicture(screenSize_());
    const PlayerCommand video = commandFor(address, true);
    if (video.kind != PlayerCommand::Kind::Video)
        return; // no window to draw into
    pool_.makeReady(PlayerCommand::cue(video.window, video.width, video.height, video.address));
}

void Playback::forgetReadyVideo() {
    pool_.forgetReady();
}

void Playback::keepPlayerWarm(bool wanted) {
    pool_.keepWarm(wanted);
}

// Not while a video is on show, nor while the viewer is hidden behind another of the course's
// windows: its start would compete with the video's pictures or the window's showing. The view's
// closing and the viewer's showing ask again.
bool Playback::mayWarmPlayer() const {
    return !view_->isOpen() && view_->backdrop()->window()->isVisible();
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
    view_->open(screenSize_());
    const std::string address = videoPageAddress(page);
    qCInfo(lcMedia).noquote() << "video" << address.c_str();
    play(address, true);
    if (address.empty())
        mediaFailed("the page names no video");
    waitHandlingEvents(kVideoWaitMs);
    view_->watchAfterWait();
}

void Playback::playNarrationPage(const std::string& page) {
    emit linkingPageWanted();
    view_->showPicture(false);
    const std::string address = narrationPageAddress(courseAddress_, page);
    qCInfo(lcMedia).noquote() << "playing" << address.c_str();
    play(address, false);
}

void Playback::playNarration(const std::string& moduleDigits, const std::string& name) {
    view_->showPicture(false);
    const std::string address = narrationAddress(courseAddress_, moduleDigits, name);
    qCInfo(lcMedia).noquote() << "playing" << address.c_str();
    play(address, false);
}

// The page behind the video comes back once the video's first picture is up (or it has closed,
// or says it cannot be played, or at the latest after kLinkingPageLatestMs): loaded meanwhile it
// would compete with the video's start, and the backdrop hides it all the while.
void Playback::askForLinkingPage() {
    if (!std::exchange(linkingPageWaits_, false))
        return;
    linkingPageDue_.stop();
    emit linkingPageWanted();
}

void Playback::stopMedia() {
    const bool viewWasOpen = view_->isOpen();
    pool_.letGo();
    view_->close();
    askForLinkingPage();
    pool_.warmSoon();
    if (viewWasOpen)
        qCInfo(lcMedia).noquote() << "video view closed:" << source_.c_str();
}

void Playback::heard(const PlayerEvent& event) {
    switch (event.kind) {
    case PlayerEvent::Kind::Error:
        mediaFailed(QString::fromStdString(event.text));
        break;
    case PlayerEvent::Kind::Ended:
        if (const PlayerProcess* player = pool_.player())
            endedMedium_ = player->report();
        if (const auto why = endedMedium_ ? endedShort(*endedMedium_) : std::nullopt) {
            mediaFailed(QString::fromStdString(*why));
            break;
        }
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

void Playback::playerLost(PlayerProcess::End how, const QString& why) {
    if (how == PlayerProcess::End::NotStarted)
        emit playerUnavailable(why);
    mediaFailed(why);
}

// The medium cannot be played. A video's view says so in place of the picture, and closes a few
// seconds later, or at a click or Escape, as after a video; the page that linked it comes back
// behind it meanwhile. A narration says so at the foot of the page, the video view it replaced
// closed.
void Playback::mediaFailed(const QString& why) {
    qCWarning(lcMedia).noquote() << "cannot play" << source_.c_str() << ":" << why;
    pool_.letGo();
    if (videoPlays_) {
        if (!view_->isOpen())
            return;
        view_->sayCannotPlay();
        askForLinkingPage();
        emit videoCannotBePlayed();
        return;
    }
    if (view_->isOpen())
        stopMedia();
    narrationNotice_->show("This narration cannot be played.");
    emit narrationCannotBePlayed();
}

bool Playback::isPlaying() const {
    const PlayerProcess* player = pool_.player();
    return player && player->running() && player->report().playing();
}

bool Playback::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == view_->backdrop()->window())
        pool_.warmSoon();
    return false;
}

} // namespace halcyra
