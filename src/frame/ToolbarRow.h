#pragma once

#include "Toolbar.h"

#include <QObject>
#include <array>
#include <functional>

class QPushButton;
class QWidget;

namespace halcyra {

// The row of ten buttons at the top of the viewer and of each secondary window, placed from the
// twips table in the toolbar font.
class ToolbarRow final {
public:
    ToolbarRow(QWidget* window, const ToolbarButtons& buttons);

    QPushButton* button(ToolbarPosition position) const {
        return buttons_[static_cast<std::size_t>(position)];
    }
    // Runs `action` when the button is clicked.
    void onClick(ToolbarPosition position, QObject* context, std::function<void()> action) const;
    // The button's click, as if it were pressed.
    void press(ToolbarPosition position) const;
    // What Alt with a key does on every window with the toolbar: Q asks to quit, the comma and
    // the full stop press "<<" and ">>". True when the key was one of them.
    bool takeAltKey(int virtualKey, bool altHeld, const std::function<void()>& askToQuit) const;

private:
    std::array<QPushButton*, kToolbarButtons> buttons_{};
};

} // namespace halcyra
