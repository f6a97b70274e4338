/*
 * Two single-shot timers watch one load at a time: moment_ delays the notice, limit_ measures the
 * time without progress. started() arms them, progressed() restarts only the limit, and ended()
 * stops both and hides the notice. No load is stopped here: that is left to whoever receives
 * overdue().
 */
#include "LoadWatch.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcLoadWatch, "halcyra.viewer.loadwatch")

namespace halcyra {
namespace {

constexpr int kBandHeight = 40;

} // namespace

LoadWatch::LoadWatch(QWidget* window, QWidget* pageArea, int limitMs)
    : QObject(window), pageArea_(pageArea), notice_(new QLabel(window)) {
    notice_->setObjectName("loadNotice");
    notice_->setAccessibleName("Loading");
    // The address goes into the text and must not be read as markup.
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    notice_->hide();
    moment_.setSingleShot(true);
    moment_.setInterval(kMomentMs);
    connect(&moment_, &QTimer::timeout, this, [this] {
        showNotice(firstPage_);
        emit slow();
    });
    limit_.setSingleShot(true);
    limit_.setInterval(limitMs);
    connect(&limit_, &QTimer::timeout, this, [this] {
        qCWarning(lcLoadWatch).noquote() << "nothing arrived for" << limit_.interval() / 1000
                                         << "seconds:" << address_.toString();
        // Comes before the signal, so that a load begun by a receiver does not have its timers
        // stopped here.
        ended();
        emit overdue(address_);
    });
}

void LoadWatch::started(const QUrl& address, bool firstPage) {
    // The same load told again (asked for, then reported begun by the engine).
    if (loading_ && address == address_) {
        // Only the limit starts afresh; the notice is not put off by the second report.
        limit_.start();
        return;
    }
    address_ = address;
    loading_ = true;
    firstPage_ = firstPage;
    progress_ = 0;
    limit_.start();
    if (notice_->isVisible())
        showNotice(firstPage); // one load followed another: the notice names the new one
    else
        moment_.start();
}

void LoadWatch::progressed(int percent) {
    // Only a higher figure counts as progress: after 40, another 40 leaves the limit running and
    // 41 restarts it.
    if (!loading_ || percent <= progress_)
        return;
    progress_ = percent;
    limit_.start();
}

bool LoadWatch::noticeShown() const {
    return loading_ && notice_->isVisible();
}

void LoadWatch::ended() {
    loading_ = false;
    moment_.stop();
    limit_.stop();
    notice_->hide();
}

void LoadWatch::showNotice(bool covering) {
    // Remembered for place(), which runs again when the area changes.
    covering_ = covering;
    const QString address = address_.toString();
    if (covering) {
        notice_->setStyleSheet("background:white;color:#1d2b3a;font-size:16pt");
        notice_->setText(QString("Connecting to %1 …").arg(address));
    } else {
        notice_->setStyleSheet("background:#fff4c2;color:#1d2b3a;border-bottom:1px solid #c9b45a");
        notice_->setText(QString("Loading %1 … (Escape stops it)").arg(address));
    }
    qCInfo(lcLoadWatch).noquote() << (covering ? "connecting to" : "still loading") << address;
    place();
    notice_->show();
    notice_->raise();
}

void LoadWatch::place() {
    // This geometry is relative to the area's parent, so it fits the notice when the area sits
    // directly in the window.
    const QRect area = pageArea_->geometry();
    notice_->setGeometry(covering_ ? area
                                   : QRect(area.left(), area.top(), area.width(), kBandHeight));
}

} // namespace halcyra
