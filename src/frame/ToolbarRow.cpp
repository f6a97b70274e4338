#include "ToolbarRow.h"

#include "ButtonHelp.h"
#include "FrameKeys.h"
#include "TwipsRect.h"

#include <QEvent>
#include <QPushButton>
#include <QShortcutEvent>
#include <QWidget>

namespace halcyra {
namespace {

// A button whose Alt key clicks it at once, as a click with the mouse does: Qt's own mnemonic
// shows the button pressed for a tenth of a second before the click, a delay in every switch of
// windows. Nor does the key take the focus, as Qt's does: the keys stay where the user types
// (the page, a list, a box), and Space there never presses the button again.
class AtOnceButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::Shortcut || !isEnabled() ||
            static_cast<QShortcutEvent*>(e)->isAmbiguous())
            return QPushButton::event(e);
        click();
        return true;
    }
};

} // namespace

ToolbarRow::ToolbarRow(QWidget* window, const ToolbarButtons& specs) {
    QFont font = window->font();
    font.setPointSizeF(8.25);
    font.setBold(true);
    for (std::size_t i = 0; i < kToolbarButtons; ++i) {
        auto* b = new AtOnceButton(QString::fromLatin1(specs[i].caption), window);
        b->setObjectName(specs[i].name);
        if (const ButtonHelp* help = helpFor(b->text().remove('&').toStdString())) {
            b->setAccessibleName(help->spoken);
            b->setAccessibleDescription(help->text);
        }
        b->setFont(font);
        b->setFocusPolicy(Qt::TabFocus);
        b->setGeometry(
            twipsRect(buttonLeftTwips(i), kButtonTopTwips, kButtonWidthTwips, kButtonHeightTwips));
        buttons_[i] = b;
    }
}

void ToolbarRow::onClick(ToolbarPosition position, QObject* context,
                         std::function<void()> action) const {
    QObject::connect(button(position), &QPushButton::clicked, context, std::move(action));
}

void ToolbarRow::press(ToolbarPosition position) const {
    button(position)->click();
}

bool ToolbarRow::takeAltKey(int virtualKey, bool altHeld,
                            const std::function<void()>& askToQuit) const {
    switch (altCommand(virtualKey, altHeld)) {
    case AltCommand::Quit:
        askToQuit();
        return true;
    case AltCommand::Previous:
        press(ToolbarPosition::Previous);
        return true;
    case AltCommand::Next:
        press(ToolbarPosition::Next);
        return true;
    case AltCommand::None:
        break;
    }
    return false;
}

} // namespace halcyra
