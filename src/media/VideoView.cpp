/*
 * Shows a video's backdrop, picture and failure message, and watches the medium while they are up.
 * Opening shows the backdrop and then the picture above it; the owner later starts the delay,
 * after which a repeating timer compares the medium's report with the position seen at the look
 * before. What the watch finds, a mouse press and the message running out are only signalled: the
 * view stays up until close() is called. Whether it is open is read from the backdrop's
 * visibility, not kept in a flag.
 */
#include "VideoView.h"

#include "ForeignDrawnWidget.h"
#include "MediaAddress.h"
#include "Twips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace halcyra {

VideoView::VideoView(QWidget* host, Medium medium) : QObject(host), medium_(std::move(medium)) {
    backdrop_ = new QWidget(host);
    backdrop_->setObjectName("picAVI");
    backdrop_->setAccessibleName("Video backdrop");
    backdrop_->setAutoFillBackground(true);
    QPalette black = backdrop_->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    backdrop_->setPalette(black);
    backdrop_->setGeometry(0, 0, twipsToPixels(1215), twipsToPixels(495));
    backdrop_->hide();

    // A child of the host and not of the backdrop, so hiding the backdrop does not hide it, and
    // raise() decides which of the two lies on top.
    picture_ = new ForeignDrawnWidget(host);
    picture_->setObjectName("WMP1");
    picture_->setAccessibleName("Media player");
    picture_->setGeometry(0, 0, twipsToPixels(13050), twipsToPixels(9600));
    picture_->hide();

    // In the picture's place, in the backdrop's black: the trainee's eyes are there.
    message_ = new QLabel(backdrop_);
    message_->setObjectName("videoCannotPlay");
    message_->setAccessibleName("Video message");
    message_->setTextFormat(Qt::PlainText);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setStyleSheet("font-size:20pt");
    message_->setText("This video cannot be played.\nThe page comes back in a moment.");
    message_->hide();

    // A click anywhere on the view closes it, the picture's own window included.
    qApp->installEventFilter(this);

    // Precise timers: a coarse one may fire hundreds of milliseconds late on an eight-second delay.
    watchDelay_.setObjectName("TimerPREavi");
    watchDelay_.setInterval(kWatchDelayMs);
    watchDelay_.setTimerType(Qt::PreciseTimer);
    // The timers are members with a parent as well: they are destroyed before the QObject base
    // deletes its children, so they are not deleted twice.
    watchDelay_.setParent(this);
    watch_.setObjectName("TimerAVI");
    watch_.setInterval(kWatchTickMs);
    watch_.setTimerType(Qt::PreciseTimer);
    watch_.setParent(this);
    messageShown_.setSingleShot(true);
    messageShown_.setInterval(kCannotPlayShownMs);
    connect(&watchDelay_, &QTimer::timeout, this, &VideoView::watchDelayOver);
    connect(&watch_, &QTimer::timeout, this, &VideoView::watchTick);
    connect(&messageShown_, &QTimer::timeout, this, &VideoView::closeAsked);
}

QWidget* VideoView::picture() const {
    return picture_;
}

void VideoView::open(QSize screen) {
    // A message still up from the video before would otherwise run out and ask for this one to
    // close.
    messageShown_.stop();
    message_->hide();
    backdrop_->setGeometry(0, 0, screen.width(), screen.height());
    backdrop_->show();
    backdrop_->raise();
    // The clock starts here because watchAfterWait measures the watch's delay from the opening.
    // Listeners to opened() run before the picture is placed and shown.
    opened_.start();
    emit opened();
    placePicture(screen);
    // Set before showPicture, which keeps the picture hidden while this is false.
    pictureShownOnce_ = true;
    showPicture(true);
}

void VideoView::watchAfterWait() {
    if (!isOpen() || saysCannotPlay())
        return;
    watchDelay_.start(watchDelayAfterWait(opened_.elapsed()));
}

// The watch stops first, so it cannot report a fault already shown.
void VideoView::sayCannotPlay() {
    watch_.stop();
    watchDelay_.stop();
    showPicture(false);
    // The message lies in the backdrop and the picture in the host; the same geometry fits both
    // because the backdrop sits at the host's corner, 0, 0.
    message_->setGeometry(picture_->geometry());
    message_->show();
    message_->raise();
    messageShown_.start();
}

void VideoView::close() {
    watch_.stop();
    watchDelay_.stop();
    messageShown_.stop();
    message_->hide();
    showPicture(false);
    backdrop_->hide();
}

// A widget is visible only if its parents are, so a hidden host window makes the view count as
// closed.
bool VideoView::isOpen() const {
    return backdrop_->isVisible();
}

bool VideoView::saysCannotPlay() const {
    return isOpen() && message_->isVisible();
}

void VideoView::placeBackdrop(QSize screen) {
    backdrop_->move(0, 0);
    backdrop_->resize(screen);
}

void VideoView::placePicture(QSize screen) {
    const PlayerGeometry g = playerGeometry(screen.width(), screen.height());
    picture_->setGeometry(g.left, g.top, g.width, g.height);
}

void VideoView::showPicture(bool shown) {
    picture_->setVisible(pictureShownOnce_ && shown);
    // Raised again each time it is shown, since open() has just raised the backdrop over it.
    if (picture_->isVisible())
        picture_->raise();
}

NativeWindowHandle VideoView::drawingWindow() {
    return picture_->drawingWindow();
}

QSize VideoView::pictureDeviceSize() const {
    return picture_->deviceSize();
}

// Gives -1 when there is no report to read a position from.
std::int64_t VideoView::position() const {
    const std::optional<PlayerReport> report = medium_();
    return report ? report->positionMs : -1;
}

void VideoView::watchDelayOver() {
    // The timer is not single-shot, so without this it would begin the watch anew after each
    // interval.
    watchDelay_.stop();
    // The mark for the first look: with 8000 here, the first tick compares the report with 8000
    // and then keeps its own position for the next.
    lastLookPosition_ = position();
    watch_.start();
    emit watchBegun();
}

void VideoView::watchTick() {
    if (!isOpen() || saysCannotPlay()) { // closed meanwhile (a click, Escape), or said so already
        watch_.stop();
        return;
    }
    const std::optional<PlayerReport> report = medium_();
    const WatchFinding found = lookAtMedium(report, lastLookPosition_);
    // Updated after lookAtMedium, which needs the position from the look before.
    lastLookPosition_ = report ? report->positionMs : -1;
    const bool playing = found.kind == WatchFinding::Kind::Playing;
    emit looked(playing);
    if (playing)
        return;
    // Stopped before the finding is told, so one watch tells one end or one fault.
    watch_.stop();
    if (found.kind == WatchFinding::Kind::Ended)
        emit watchFoundEnd();
    else
        emit watchFoundFault(QString::fromStdString(found.why));
}

bool VideoView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || !isOpen())
        return false;
    // A press on a widget of the host window, the picture's included: the backdrop covers the
    // whole host window.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == backdrop_->window())
        emit closeAsked();
    // The press is not consumed, so the widget under the pointer still gets it.
    return false;
}

} // namespace halcyra
