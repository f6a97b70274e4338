#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

class QLabel;
class QWidget;

namespace halcyra {

// What the trainee sees while a page is on its way from the course server, once it has taken more
// than a moment: before any course page was shown, over the whole page area, that the course is
// being connected to; later, over the page still on show, that the next one is loading. A load
// that makes no progress for `limitMs` is overdue: the server took the request and sends nothing (a
// stopped server, a lost connection), and the viewer gives it up rather than wait without end.
class LoadWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadWatch)

public:
    static constexpr int kMomentMs = 500;
    static constexpr int kLimitMs = 20000;

    // The notice is shown over `pageArea`, a widget of `window`.
    LoadWatch(QWidget* window, QWidget* pageArea, int limitMs);

    // A load of the course server's began (`firstPage`: no course page has been shown yet).
    void started(const QUrl& address, bool firstPage);
    // The load moved on (its progress in per cent).
    void progressed(int percent);
    // The load ended, whatever its outcome, or was stopped.
    void ended();
    bool loading() const { return loading_; }
    // The trainee is told that a page is loading (the load has taken more than a moment, or is the
    // first page's).
    bool noticeShown() const;
    const QUrl& address() const { return address_; }
    int limitMs() const { return limit_.interval(); }
    // The page area changed its place or size.
    void place();
    // The notice, while it is on show.
    QLabel* notice() const { return notice_; }

signals:
    // The load has taken more than a moment: its notice shows.
    void slow();
    void overdue(const QUrl& address);

private:
    void showNotice(bool covering);

    QWidget* pageArea_;
    QLabel* notice_;
    QTimer moment_;
    QTimer limit_;
    QUrl address_;
    bool loading_ = false;
    bool firstPage_ = false; // no course page has been shown yet
    bool covering_ = false;  // the notice covers the whole page area (no page to show yet)
    int progress_ = 0;
};

} // namespace halcyra
