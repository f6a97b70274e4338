/*
 * Builds the controls that several windows have in common and translates their keys. Places and
 * sizes are given in twips and turned into pixels as each control is set. The help overlay starts
 * hidden; toggleOverlay() shows or hides it, and an event filter hides it on a click. The widgets
 * are children of the window passed in, which deletes them.
 */
#include "FrameWidgets.h"

#include "HelpPicture.h"
#include "Twips.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace halcyra {
namespace {

// Hides the watched widget when a mouse button is released on it. It must be installed on widgets
// only, because the cast in eventFilter() is unchecked; returning true stops the release from
// going any further.
class HideOnClick final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        static_cast<QWidget*>(watched)->hide();
        return true;
    }
};

} // namespace

std::array<QPushButton*, 10> buildToolbar(QWidget* window, const ToolbarButtons& specs) {
    QFont font = window->font();
    font.setPointSizeF(8.25);
    font.setBold(true);
    std::array<QPushButton*, 10> buttons{};
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(specs[static_cast<std::size_t>(i)].caption), window);
        b->setObjectName(specs[static_cast<std::size_t>(i)].name);
        b->setFont(font);
        // Reached with Tab but not by a click, so clicking a button leaves the keyboard focus
        // where it was.
        b->setFocusPolicy(Qt::TabFocus);
        b->setGeometry(twipsToPixels(buttonLeftTwips(i)), twipsToPixels(kButtonTopTwips),
                       twipsToPixels(kButtonWidthTwips), twipsToPixels(kButtonHeightTwips));
        buttons[static_cast<std::size_t>(i)] = b;
    }
    return buttons;
}

QLabel* buildHelpOverlay(QWidget* window, const QRect& twips) {
    auto* overlay = new QLabel(window);
    overlay->setObjectName("picHelp");
    overlay->setAccessibleName("Help");
    overlay->setAutoFillBackground(true);
    QPalette white = overlay->palette();
    white.setColor(QPalette::Window, Qt::white);
    overlay->setPalette(white);
    overlay->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    overlay->setPixmap(QPixmap::fromImage(drawHelpPicture()));
    overlay->setGeometry(twipsToPixels(twips.x()), twipsToPixels(twips.y()),
                         twipsToPixels(twips.width()), twipsToPixels(twips.height()));
    overlay->hide();
    // The overlay is the filter's parent and deletes it along with itself.
    overlay->installEventFilter(new HideOnClick(overlay));
    return overlay;
}

void toggleOverlay(QLabel* overlay) {
    if (overlay->isVisible()) {
        overlay->hide();
    } else {
        overlay->show();
        // Controls made after the overlay would lie above it if it were not raised.
        overlay->raise();
    }
}

int virtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Enter;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_PageUp: return vk::PageUp;
    case Qt::Key_PageDown: return vk::PageDown;
    case Qt::Key_Comma: return vk::Comma;
    case Qt::Key_Period: return vk::FullStop;
    // Qt's codes for A to Z equal the Windows key codes, so they pass unchanged: Key_Q is 81,
    // which is vk::Q. A digit gives -1.
    default: return (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) ? qtKey : -1;
    }
}

} // namespace halcyra
