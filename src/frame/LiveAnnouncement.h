#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace halcyra {

// Says a short text to a screen reader without taking the keys from anyone, as a live region of
// a web page does: an object of the notification role that appears with the text, which the
// screen reader speaks as it appears. It draws nothing and takes no click and no focus; a window
// gets one the first time it says something while assistive technology runs, and never without.
class LiveAnnouncement final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LiveAnnouncement)

public:
    // Long enough for the echo of a typed letter to be said first.
    static constexpr int kAfterTypingMs = 600;

    // Says `text` through the window's announcement, after `afterMs` without another text for it
    // (the last one said); nothing without assistive technology, or for an empty text.
    static void sayIn(QWidget* window, const QString& text, int afterMs = 0);

private:
    explicit LiveAnnouncement(QWidget* window);
    void sayNow();

    QString pending_;
    QTimer wait_;
    QTimer gone_; // it disappears a moment after it appeared, to appear again with the next text
};

} // namespace halcyra
