/*
 * Builds the bar once, hidden, with its buttons; offer() fills in the title and shows it, place()
 * sets its geometry, and clicks leave as signals for the owner to act on.
 */
#include "ContinueBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace halcyra {

ContinueBar::ContinueBar(QWidget* window) : QWidget(window), continue_(new QPushButton(this)) {
    setObjectName("continueBar");
    setAccessibleName("Continue where you stopped");
    setAutoFillBackground(true);
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(255, 244, 204));
    setPalette(light);
    continue_->setObjectName("cmdContinue");
    continue_->setAccessibleDescription("Opens the page you saw last (Alt+R)");
    auto* dismiss = new QPushButton("Dismiss", this);
    dismiss->setObjectName("cmdDismiss");
    dismiss->setAccessibleDescription("Hides this offer; the contents page stays");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel("You stopped last time on a page of the course.", this));
    row->addWidget(continue_);
    row->addStretch(1);
    row->addWidget(dismiss);
    connect(continue_, &QPushButton::clicked, this, &ContinueBar::continueAsked);
    // Hidden before the signal, so a receiver that asks offered() already gets false. The Continue
    // button only emits; the bar stays up until something else hides it.
    connect(dismiss, &QPushButton::clicked, this, [this] {
        hide();
        emit dismissed();
    });
    // An explicit hide, because Qt shows children along with their window unless they were hidden
    // themselves.
    hide();
}

void ContinueBar::offer(const QString& title) {
    continue_->setText("Continue with " + title);
    show();
    raise();
}

void ContinueBar::place(int top) {
    setGeometry(0, top, parentWidget()->width(), sizeHint().height());
}

} // namespace halcyra
