#include "HelpOverlay.h"

#include "ButtonHelp.h"
#include "HelpPicture.h"
#include "TwipsRect.h"

namespace halcyra {

HelpOverlay::HelpOverlay(QWidget* window, const QRect& twips) : QLabel(window) {
    setObjectName("picHelp");
    setAccessibleName("Help");
    // The picture's words, for a screen reader.
    setAccessibleDescription(QString::fromStdString(helpScreenText()));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometry(twipsRect(twips));
    hide();
}

void HelpOverlay::toggle() {
    if (isVisible()) {
        hide();
    } else {
        show();
        raise();
    }
}

void HelpOverlay::setNote(const QString& note) {
    if (!note_) {
        note_ = new QLabel(this);
        note_->setObjectName("helpNote");
        // Under the picture, in the room the overlay leaves below it.
        note_->setGeometry(12, kHelpPictureHeight + 8, width() - 24,
                           height() - kHelpPictureHeight - 8);
        note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        note_->setWordWrap(true);
    }
    note_->setText(note);
    setAccessibleDescription(QString::fromStdString(helpScreenText()) + "\n" + note);
}

void HelpOverlay::mouseReleaseEvent(QMouseEvent*) {
    hide();
}

// The picture is drawn when the overlay first shows: most runs never show it.
void HelpOverlay::showEvent(QShowEvent* event) {
    if (pixmap().isNull())
        setPixmap(QPixmap::fromImage(drawHelpPicture()));
    QLabel::showEvent(event);
}

} // namespace halcyra
