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
