/*
 * Builds a small fixed-size window without a parent that holds one label, and places it over
 * another window on request.
 */
#include "WaitWindow.h"

#include "Twips.h"
#include "TwipsRect.h"

#include <QLabel>

namespace halcyra {

WaitWindow::WaitWindow()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmSplsh");
    setWindowTitle(" ");
    setFixedSize(twipsToPixels(4785), twipsToPixels(1365));
    auto* label = new QLabel("One moment please...", this);
    label->setObjectName("Label1");
    QFont font = label->font();
    font.setPointSize(18);
    label->setFont(font);
    label->setGeometry(twipsRect(600, 360, 3735, 615));
}

void WaitWindow::showOver(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    // A frame starting at 300 and 1200 wide puts the left edge at 300 + 400 = 700.
    move(frame.left() + frame.width() / 3, frame.top() + frame.height() / 3);
    show();
    repaint();
}

} // namespace halcyra
