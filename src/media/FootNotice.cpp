/*
 * Lays a label across the host's foot, hides it by a timer and keeps it in place through an event
 * filter on the host.
 */
#include "FootNotice.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace halcyra {
namespace {

constexpr int kBandHeight = 40;

} // namespace

FootNotice::FootNotice(QWidget* host, const QString& objectName)
    : QObject(host), host_(host), label_(new QLabel(host)) {
    label_->setObjectName(objectName);
    label_->setAccessibleName("Notice");
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet("background:#fff4c2;color:#1d2b3a;border-top:1px solid #c9b45a");
    label_->hide();
    shown_.setSingleShot(true);
    shown_.setInterval(kShownMs);
    connect(&shown_, &QTimer::timeout, label_, &QWidget::hide);
    host_->installEventFilter(this); // the band follows the window's size
}

void FootNotice::show(const QString& text) {
    label_->setText(text);
    place();
    label_->show();
    label_->raise();
    // Starting a running timer begins it anew: a second notice 3 s after the first stays until 8
    // s.
    shown_.start();
}

void FootNotice::place() {
    label_->setGeometry(0, host_->height() - kBandHeight, host_->width(), kBandHeight);
}

bool FootNotice::eventFilter(QObject* watched, QEvent* event) {
    // A hidden band can wait, as show() places it anew.
    if (watched == host_ && event->type() == QEvent::Resize && label_->isVisible())
        place();
    // False lets the host still handle its own resize.
    return false;
}

} // namespace halcyra
