#pragma once

#include "NativeWindow.h"
#include "VideoWatch.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace halcyra {

class ForeignDrawnWidget;

// What the trainee sees of a video: a black backdrop over the whole host window ("picAVI"), the
// player's picture ("WMP1") centred near its top, and for a video that cannot be played, in the
// picture's place, a message that says so. Once the view is open its watch looks at the medium, a
// delay after the opening and then every half second, and says what it found. A press anywhere on
// the host window while the view is open, and the message's time running out, ask for the view to
// close; it closes when told.
class VideoView final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VideoView)

public:
    // What the watch looks at: the medium's report (see lookAtMedium).
    using Medium = std::function<std::optional<PlayerReport>()>;

    // The backdrop, the picture and the message are made in `host`, hidden.
    VideoView(QWidget* host, Medium medium);

    // The backdrop over a screen of that size, at the top-left corner, and the picture over it.
    void open(QSize screen);
    // The video's start is over (its one-second wait): the watch begins nine seconds after the
    // opening. Not once the view has closed or says the video cannot be played.
    void watchAfterWait();
    // The picture gives way to the message, until kCannotPlayShownMs from now.
    void sayCannotPlay();
    // Everything of the view hidden, its watch and its message's time stopped.
    void close();

    bool isOpen() const;
    bool saysCannotPlay() const;
    void placeBackdrop(QSize screen);
    // The picture's place for a screen of that size.
    void placePicture(QSize screen);
    // Only the picture without controls, or nothing of the player at all; nothing is seen of the
    // picture before the first video's view has opened.
    void showPicture(bool shown);
    // The window the player draws the picture into (made if need be), and its size in device
    // pixels; 0 where the toolkit has no native windows.
    NativeWindowHandle drawingWindow();
    QSize pictureDeviceSize() const;

    QWidget* backdrop() const { return backdrop_; }
    QWidget* picture() const;
    QLabel* message() const { return message_; }

signals:
    void opened();
    void watchBegun();
    void looked(bool playing);
    // The watch found the medium at its end, or found that it cannot be played, and why.
    void watchFoundEnd();
    void watchFoundFault(const QString& why);
    // A press on the host window, or the message's time is over.
    void closeAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchDelayOver();
    void watchTick();
    std::int64_t position() const;

    Medium medium_;
    QWidget* backdrop_ = nullptr;
    ForeignDrawnWidget* picture_ = nullptr;
    QLabel* message_ = nullptr;
    QTimer watchDelay_;   // "TimerPREavi": from the view's opening to the first look
    QTimer watch_;        // "TimerAVI": a look every half second
    QTimer messageShown_; // the message's time
    QElapsedTimer opened_;
    std::int64_t lastLookPosition_ = -1; // the medium's position at the watch's last look
    bool pictureShownOnce_ = false;      // once a video has been shown the player stays in place
};

} // namespace halcyra
